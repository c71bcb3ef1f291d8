# The seed files of the malt and style lists, ZYMSMALT.SDF and ZYMSAHA.SDF, compiled into the
# program as the resources :/seeds/ZYMSMALT.SDF and :/seeds/ZYMSAHA.SDF. A new data directory gets
# a copy of each (a seed file beside the program wins), so its first start fills the reference
# tables. make_seed_files.py writes them.
qt_add_resources(app "seed_files" PREFIX "/seeds" BASE ${CMAKE_CURRENT_LIST_DIR}
  FILES ZYMSMALT.SDF ZYMSAHA.SDF)
