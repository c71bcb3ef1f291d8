// The registrations of the window folders: the rows come out in menu order whatever order the
// folders register them in, and a kind, a command or a menu place registered twice ends the
// program at start with a message saying which.
#include "shell/window_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace diduv {
namespace {

// Reduces the ordered rows to their ids, so a test can compare the whole menu order with one
// literal list.
std::vector<int> Ids(const WindowRegistry& registry) {
  std::vector<int> ids;
  for (const CommandRow* row : registry.CommandsInMenuOrder()) ids.push_back(row->id);
  return ids;
}

TEST(WindowRegistryTest, RowsAreInMenuOrderWhateverTheOrderOfRegistration) {
  WindowRegistry registry;
  // One folder's rows, then another's, then the frame's, each out of menu order.
  registry.AddCommand(Command(7, "&Help", 10, "Help &Index"));
  // The places of this submenu's rows, 41 and 40, lie between Pack Database at 30 and Import at
  // 50, so ids 4 and 5 are expected between 3 and 6.
  registry.AddCommand(Command(5, "&Options/E&xport", 41, "To &text file..."));
  registry.AddCommand(Command(4, "&Options/E&xport", 40, "To &ZXF file..."));
  registry.AddCommand(Command(6, "&Options", 50, "&Import ZXF file..."));
  registry.AddCommand(Command(3, "&Options", 30, "&Pack Database"));
  registry.AddCommand(Command(2, "&File", 20, "Formulate Recipe..."));
  registry.AddCommand(Command(1, "&File", 10, "&New Recipe"));
  // Place 11 is registered before place 10, yet 9 must precede 8. The submenu's lowest place, 10,
  // also puts both ahead of Pack Database at 30.
  registry.AddCommand(Command(8, "&Options/&Sort Order", 11, "by &Recipe Name"));
  registry.AddCommand(Command(9, "&Options/&Sort Order", 10, "by &Category"));
  // File first; in Options a submenu stands at the place of its first row.
  EXPECT_EQ(Ids(registry), (std::vector<int>{1, 2, 9, 8, 3, 4, 5, 6, 7}));
  // An ASSERT, because the next line dereferences the result and a null pointer would crash the
  // test.
  ASSERT_NE(registry.FindCommand(6), nullptr);
  EXPECT_STREQ(registry.FindCommand(6)->text, "&Import ZXF file...");
  EXPECT_EQ(registry.FindCommand(99), nullptr);
}

TEST(WindowRegistryTest, MakersAreFoundByKindAndTheViewerMustBeOne) {
  WindowRegistry registry;
  const ChildKind recipe{"recipe window"};
  // The maker can return null because this test checks the lookup and does not call the maker
  // itself.
  registry.AddChildMaker(recipe, [](ShellServices&, const ChildRequest&) { return nullptr; });
  EXPECT_NE(registry.FindMaker(recipe), nullptr);
  EXPECT_EQ(registry.FindMaker(ChildKind{"log window"}), nullptr);
  // The kind must be registered before it is named as viewer; the last case of the death test
  // covers the refusal.
  registry.SetRecipeViewer(recipe);
  EXPECT_EQ(registry.recipeViewer(), recipe);
}

TEST(WindowRegistryDeathTest, AMistakeInTheRegistrationEndsTheProgramSayingWhich) {
  // In this style the child process runs the test again from its start up to the death statement,
  // so the code before it must be repeatable.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const ChildMaker none = [](ShellServices&, const ChildRequest&) { return nullptr; };
  const struct {
    const char* name;
    // A plain function pointer takes only lambdas without captures, so the maker is passed as a
    // parameter.
    void (*mistake)(WindowRegistry& registry, const ChildMaker& maker);
    // Matched as a regular expression against part of the child's error output, so it need not be
    // the full message.
    const char* message;
  } cases[] = {
      {"a kind twice",
       [](WindowRegistry& r, const ChildMaker& m) {
         r.AddChildMaker(ChildKind{"log window"}, m);
         r.AddChildMaker(ChildKind{"log window"}, m);
       },
       "\"log window\" is registered twice"},
      {"a command twice",
       [](WindowRegistry& r, const ChildMaker&) {
         r.AddCommand(Command(107, "&File", 90, "Open &Log..."));
         // Popup and place both differ from the first row, leaving the id as the only clash.
         r.AddCommand(Command(107, "&Tools", 10, "Open &Log..."));
       },
       "command 107 is registered twice"},
      {"two commands at one place",
       [](WindowRegistry& r, const ChildMaker&) {
         r.AddCommand(Command(131, "&Options", 60, "&Hop Maintenance..."));
         // Here the ids differ and the shared place 60 within one popup is the clash.
         r.AddCommand(Command(137, "&Options", 60, "Set &Hop IBU Preferences..."));
       },
       "commands 131 and 137 share place 60 in &Options"},
      {"a popup the frame lacks",
       [](WindowRegistry& r, const ChildMaker&) {
         r.AddCommand(Command(140, "&Brewing", 10, "Mash..."));
       },
       "command 140 is in a popup the frame lacks"},
      {"a help context twice",
       [](WindowRegistry& r, const ChildMaker&) {
         r.AddHelpContext(3, "the log window");
         // The different text does not help: the context number alone must be unique.
         r.AddHelpContext(3, "the tasting notes");
       },
       "help context 3 is registered twice"},
      {"replacing a kind never registered",
       [](WindowRegistry& r, const ChildMaker& m) { r.ReplaceChildMaker(ChildKind{"lab"}, m); },
       "no child window kind \"lab\""},
      {"a viewer of no kind",
       [](WindowRegistry& r, const ChildMaker&) { r.SetRecipeViewer(ChildKind{"recipe"}); },
       "the recipe viewer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The registry is built inside the statement, so each case starts empty and the failure stays
    // in the child process.
    EXPECT_DEATH(
        {
          WindowRegistry registry;
          c.mistake(registry, none);
        },
        c.message);
  }
}

}  // namespace
}  // namespace diduv
