// diduv, the brewer's database: everything happens in the program body.
#include "app/program_body.h"

int main(int argc, char** argv) { return diduv::RunProgram(argc, argv); }
