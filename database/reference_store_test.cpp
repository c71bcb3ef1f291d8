// The reference lists on real tables: names found whole (never as the beginning of a longer one),
// letter case counting for hops only, renames checked only when the name changed, deletes that
// touch neither the log's hop additions nor the recipes, and every failed write leaving the table
// as it was or as it was to be.
#include "database/reference_store.h"

#include <gtest/gtest.h>

#include <functional>

#include "database/lists.h"
#include "database/records.h"
#include "database/tables.h"
#include "storage/index.h"
#include "storage/text.h"
#include "testing/database_fixture.h"

namespace diduv {
namespace {

// Runs the reference list operations on tables opened from the copied seed files, with three
// reference hops added so that one name begins another. Each test calls an operation, compares its
// status, then looks at what the tables hold, either through the look-ups or by moving to a row
// and reading the shared record buffer. Most of the longer tests are tables of cases holding
// lambdas. The add and rename cases run in order on the same open tables, so a later case sees
// what an earlier one wrote.
class ReferenceStoreTest : public testing::DatabaseTest {
 protected:
  ReferenceStoreTest() {
    CopySeedFiles();
    Open();
    // Log number 0 makes these reference hops. "Cascade" is the beginning of "Cascade Special", so
    // a look-up that matched only the beginning of a name could land on the wrong one of the two.
    AddHop(0, "Cascade", 0, 5.5);
    AddHop(0, "Cascade Special", 0, 6.0);
    AddHop(0, "Saaz", 0, 3.5);
  }

  // The snapshot of every table but the one in area.
  static std::string OtherTables(int area) {
    const std::string all = testing::DatabaseSnapshot();
    // The line break belongs to the searched text: without it "area 1" would also match the head
    // of an area 10.
    const std::string head = "area " + std::to_string(area) + "\n";
    const size_t from = all.find(head);
    if (from == std::string::npos) return all;
    // The search starts behind the area's own head, so it stops at the next area's head. For the
    // last area there is none, and the result simply ends where the area began.
    const size_t to = all.find("area ", from + head.size());
    return all.substr(0, from) + (to == std::string::npos ? "" : all.substr(to));
  }
};

// Record number 0 marks an entry that is not stored yet; adding fills it in.
HopEntry Hop(const std::string& name, double alpha = 4.0) { return HopEntry{0, name, alpha}; }
MaltEntry MaltOf(const std::string& name) { return MaltEntry{0, name, 1.035, 20, true}; }
// All four ranges are in order here (gravity, alcohol, IBU, colour), so a test needs to change
// just one bound to get a reversed range.
StyleEntry StyleOf(const std::string& name) {
  return StyleEntry{0, name, 1.040, 1.050, 4.0, 5.0, 20, 30, 3, 8};
}

TEST_F(ReferenceStoreTest, AddRefusesAnExistingWholeNameAndAcceptsItsBeginning) {
  struct Case {
    const char* name;
    int area;
    std::function<ReferenceStatus()> add;
    ReferenceStatus want;
  };
  // The cases share one set of tables: "cascade" and "Casc" stay in once added, so a new case must
  // not reuse a name that an earlier one stored.
  const Case cases[] = {
      {"hop Cascade exists", kHopArea,
       [] {
         auto h = Hop("Cascade");
         return AddReferenceHop(&h);
       },
       ReferenceStatus::kExists},
      {"hop with trailing blanks exists", kHopArea,
       [] {
         // The name is trimmed to "Saaz" before it is compared, so padding does not make it a new
         // hop.
         auto h = Hop("Saaz   ");
         return AddReferenceHop(&h);
       },
       ReferenceStatus::kExists},
      {"hop differing in case is another hop", kHopArea,
       [] {
         auto h = Hop("cascade");
         return AddReferenceHop(&h);
       },
       ReferenceStatus::kDone},
      {"hop name that begins an existing one", kHopArea,
       [] {
         auto h = Hop("Casc");
         return AddReferenceHop(&h);
       },
       ReferenceStatus::kDone},
      {"blank hop name", kHopArea,
       [] {
         // Three blanks trim down to nothing, which counts as an empty name.
         auto h = Hop("   ");
         return AddReferenceHop(&h);
       },
       ReferenceStatus::kEmptyName},
      {"malt differing only in case", kMaltArea,
       [] {
         auto m = MaltOf("pale ale MALT");
         return AddMalt(&m);
       },
       ReferenceStatus::kExists},
      {"malt Pale beside Pale Ale Malt", kMaltArea,
       [] {
         auto m = MaltOf("Pale");
         return AddMalt(&m);
       },
       ReferenceStatus::kDone},
      {"style differing only in case", kStyleArea,
       [] {
         auto s = StyleOf("BLONDE ALE");
         return AddStyle(&s);
       },
       ReferenceStatus::kExists},
      {"style that begins an existing one", kStyleArea,
       [] {
         auto s = StyleOf("Blonde");
         return AddStyle(&s);
       },
       ReferenceStatus::kDone},
      {"style minimum above maximum", kStyleArea,
       [] {
         auto s = StyleOf("Backwards");
         // 40 lies above the maximum of 30 that StyleOf gives, so the IBU range is reversed. The
         // name has to be a free one, because it is checked first and a taken name would give
         // kExists instead.
         s.min_ibu = 40;
         return AddStyle(&s);
       },
       ReferenceStatus::kBadRange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t before = LiveCount(c.area);
    EXPECT_EQ(c.add(), c.want);
    // The count tells a refused add that still appended a row from one that wrote nothing: only
    // kDone may raise it, and by exactly one.
    EXPECT_EQ(LiveCount(c.area), before + (c.want == ReferenceStatus::kDone ? 1 : 0));
  }
  // A refusal is an ordinary answer, not an engine error, so none of the cases may leave a report
  // behind.
  EXPECT_TRUE(reports().empty()) << ReportTexts();
}

TEST_F(ReferenceStoreTest, AddedEntriesAreFoundWithWhatTheTableHolds) {
  HopEntry hop = Hop("  Northern Brewer Gold  ", 8.5);  // cut to 15, blanks dropped
  ASSERT_EQ(AddReferenceHop(&hop), ReferenceStatus::kDone);
  // "Northern Brewer" is exactly 15 characters, so it fills the field and comes back with no
  // padding, unlike the malt name further down.
  EXPECT_EQ(hop.name, "Northern Brewer");
  EXPECT_GT(hop.record, 0);
  const auto found = FindReferenceHop("Northern Brewer");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->record, hop.record);
  EXPECT_DOUBLE_EQ(found->alpha, 8.5);
  // HopEntry does not carry ID_LOG, so the row itself is read. The hop area must be selected
  // first, since GO moves within the selected table.
  Select(kHopArea);
  GO(hop.record);
  EXPECT_EQ(HopAddition().ID_LOG, 0);

  MaltEntry malt{0, "Beechwood Malt", 1.037, 9, false};
  ASSERT_EQ(AddMalt(&malt), ReferenceStatus::kDone);
  EXPECT_EQ(malt.name, "Beechwood Malt" + std::string(11, ' '));  // as the 25-wide field holds it
  const auto back = FindMalt("BEECHWOOD malt");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->record, malt.record);
  EXPECT_DOUBLE_EQ(back->gravity, 1.037);
  EXPECT_DOUBLE_EQ(back->lovibond, 9);
  EXPECT_FALSE(back->mash);
  // The beginning of a stored name finds nothing, and in the next line a hop in other letter case
  // finds nothing either.
  EXPECT_FALSE(FindMalt("Beechwood").has_value());
  EXPECT_FALSE(FindReferenceHop("cascade").has_value());
}

TEST_F(ReferenceStoreTest, RenameIsCheckedOnlyWhenTheNameChanged) {
  struct Case {
    const char* name;
    std::function<ReferenceStatus()> update;
    ReferenceStatus want;
    std::function<bool()> holds;  // what the table holds afterwards
  };
  // The order of the cases matters. "Maris Otter" must still be there when the second case tries
  // to take its name, and only the third renames it. Saaz gets its new alpha before it becomes
  // SAAZ. The look-ups are dereferenced unchecked, so each case needs its entry to exist at that
  // point.
  const Case cases[] = {
      {"malt renamed only in case saves without the check",
       [] {
         auto m = *FindMalt("Pale Ale Malt");
         // Old and new name are both "PALE ALE MALT" in upper case, so the name counts as
         // unchanged and the malt does not collide with itself.
         m.name = "PALE ale malt";
         return UpdateMalt(&m);
       },
       ReferenceStatus::kDone,
       [] { return FindMalt("pale ale malt")->name.rfind("PALE ale malt", 0) == 0; }},
      {"malt renamed to another malt's name in other case",
       [] {
         auto m = *FindMalt("Pale Ale Malt");
         // Upper-cased, this differs from the old name, so it is checked, and the check meets the
         // stored "Maris Otter" despite the letter case.
         m.name = "maris otter";
         return UpdateMalt(&m);
       },
       ReferenceStatus::kExists, [] { return FindMalt("Pale Ale Malt").has_value(); }},
      {"malt renamed to the beginning of another name",
       [] {
         auto m = *FindMalt("Maris Otter");
         m.name = "Pale";
         return UpdateMalt(&m);
       },
       ReferenceStatus::kDone,
       [] { return FindMalt("Pale").has_value() && !FindMalt("Maris Otter").has_value(); }},
      {"hop shown with its trailing blanks saves unchanged",
       [] {
         auto h = *FindReferenceHop("Saaz");
         // "Saaz" has 4 characters and the field 15, which leaves 11 blanks. Writing the padded
         // name back must count as no change, because only trimmed names are compared.
         EXPECT_EQ(h.name, "Saaz" + std::string(11, ' '));
         h.alpha = 4.2;
         return UpdateReferenceHop(&h);
       },
       ReferenceStatus::kDone,
       [] {
         auto h = FindReferenceHop("Saaz");
         return h && h->name == "Saaz" + std::string(11, ' ') && h->alpha == 4.2;
       }},
      {"hop renamed only in case is a changed name, checked and free",
       [] {
         auto h = *FindReferenceHop("Saaz");
         // For hops "Saaz" and "SAAZ" are different names, so this one is checked. No other hop
         // has it, and the old spelling is no longer found afterwards.
         h.name = "SAAZ";
         return UpdateReferenceHop(&h);
       },
       ReferenceStatus::kDone,
       [] { return FindReferenceHop("SAAZ") && !FindReferenceHop("Saaz"); }},
      {"hop renamed to an existing hop",
       [] {
         auto h = *FindReferenceHop("Cascade");
         h.name = "Cascade Special";
         return UpdateReferenceHop(&h);
       },
       ReferenceStatus::kExists, [] { return FindReferenceHop("Cascade").has_value(); }},
      {"style given a minimum above its maximum",
       [] {
         auto s = *FindStyle("Blonde Ale");
         // Only the minimum moves. The expected kBadRange rests on the seeded style's colour
         // maximum lying below 7, and the stored minimum must stay 3.0.
         s.min_srm = 7;
         return UpdateStyle(&s);
       },
       ReferenceStatus::kBadRange, [] { return FindStyle("Blonde Ale")->min_srm == 3.0; }},
      {"entry deleted meanwhile",
       [] {
         // The copy is taken before the delete, so its record number then points at a row marked
         // deleted, as when an entry vanishes while it is being edited.
         auto s = *FindStyle("Blonde Ale");
         EXPECT_EQ(DeleteStyle("Blonde Ale"), ReferenceStatus::kDone);
         s.name = "Golden Ale";
         return UpdateStyle(&s);
       },
       ReferenceStatus::kNotFound, [] { return !FindStyle("Golden Ale").has_value(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.update(), c.want);
    EXPECT_TRUE(c.holds());
  }
  EXPECT_TRUE(reports().empty()) << ReportTexts();
}

TEST_F(ReferenceStoreTest, HopAdditionsAreNeitherFoundNorChangedAsReferenceHops) {
  AddLog(1, 0, "03/14/1994");
  AddHop(1, "Hallertau", 60, 4.5);
  AddHop(1, "Cascade", 10, 5.5);
  EXPECT_FALSE(FindReferenceHop("Hallertau").has_value());
  EXPECT_EQ(DeleteReferenceHop("Hallertau"), ReferenceStatus::kNotFound);
  // A record number that names a hop addition is no reference hop to change.
  Select(kHopArea);
  // RecCount() is the number of the last row, here the Cascade addition appended just above, so
  // the record exists but belongs to log entry 1. It counts the selected table, hence the Select
  // before it.
  HopEntry addition{RecCount(), "Renamed", 1};
  EXPECT_EQ(UpdateReferenceHop(&addition), ReferenceStatus::kNotFound);

  EXPECT_EQ(DeleteReferenceHop("Cascade"), ReferenceStatus::kDone);
  EXPECT_FALSE(FindReferenceHop("Cascade").has_value());
  EXPECT_TRUE(FindReferenceHop("Cascade Special").has_value());  // not the longer name
  // Both additions of the log entry are still there, the Cascade one included.
  int additions = 0;
  Select(kHopArea);
  // Counted by log number over the whole table, because the look-ups of the store do not show hop
  // additions.
  for (GoTop(); !dEOF(); SKIP(1)) {
    if (HopAddition().ID_LOG == 1) ++additions;
  }
  EXPECT_EQ(additions, 2);
}

TEST_F(ReferenceStoreTest, DeletingOrRenamingTouchesNothingElse) {
  // The recipe, its category and the log entry's hop use the very names that are deleted or
  // renamed below, so a change passed on to them would show.
  AddRecipe(1, "Summer Pale", "Blonde Ale");
  AddLog(1, 1, "06/01/1995");
  AddHop(1, "Saaz", 60, 3.5);
  CategoryList().Add("Blonde Ale");
  // Taken after the setup and without the style table, which the delete is meant to change;
  // everything else must come out identical.
  const std::string recipes_and_log = OtherTables(kStyleArea);
  ASSERT_EQ(DeleteStyle("Blonde Ale"), ReferenceStatus::kDone);
  EXPECT_EQ(OtherTables(kStyleArea), recipes_and_log);
  // The category list is kept in memory by the session, not in a table, so it is asked separately.
  EXPECT_TRUE(CategoryList().Contains("Blonde Ale"));

  // A new snapshot is needed, since this time the hop table is the one left out and the style
  // table, already changed, is included.
  const std::string but_hops = OtherTables(kHopArea);
  auto saaz = *FindReferenceHop("Saaz");
  saaz.name = "Zatec";
  ASSERT_EQ(UpdateReferenceHop(&saaz), ReferenceStatus::kDone);
  ASSERT_EQ(DeleteReferenceHop("Cascade"), ReferenceStatus::kDone);
  EXPECT_EQ(OtherTables(kHopArea), but_hops);
}

TEST_F(ReferenceStoreTest, DeleteTakesTheWholeNameOnly) {
  // Goes first, while "Pale Ale Malt" is still stored, so that a match on the beginning of the
  // name would have something to delete. The last delete repeats a done one and finds nothing, as
  // the row is marked deleted.
  EXPECT_EQ(DeleteMalt("Pale"), ReferenceStatus::kNotFound);
  EXPECT_TRUE(FindMalt("Pale Ale Malt").has_value());
  EXPECT_EQ(DeleteMalt("PALE ALE MALT"), ReferenceStatus::kDone);
  EXPECT_FALSE(FindMalt("Pale Ale Malt").has_value());
  EXPECT_EQ(DeleteMalt("Pale Ale Malt"), ReferenceStatus::kNotFound);
}

TEST_F(ReferenceStoreTest, ListsLeaveOutTheBlankPlaceholderAndFollowTheNameIndex) {
  const std::vector<MaltEntry> malts = ListMalts();
  Select(kMaltArea);
  // An assertion that stops the test, because the lines below index into the list.
  ASSERT_EQ(malts.size(), static_cast<size_t>(LiveCount(kMaltArea) - 1));  // the " " record
  // Neighbours are compared in upper case, since the malt name index ignores letter case; in plain
  // byte order a lower-case name would sort behind all upper-case ones.
  for (size_t i = 1; i < malts.size(); ++i) {
    EXPECT_LE(UpperText(malts[i - 1].name), UpperText(malts[i].name));
  }
  EXPECT_EQ(malts[0].name.size(), 25u);
  const std::vector<StyleEntry> styles = ListStyles();
  EXPECT_EQ(styles.size(), static_cast<size_t>(LiveCount(kStyleArea) - 1));
  const auto pale = FindStyle("English Pale Ale");
  ASSERT_TRUE(pale.has_value());
  EXPECT_EQ(pale->min_ibu, 20);
  EXPECT_EQ(pale->max_ibu, 40);
  EXPECT_DOUBLE_EQ(pale->max_gravity, 1.056);
}

TEST_F(ReferenceStoreTest, AStyleIsFoundByItsWholeNameOnly) {
  struct Case {
    const char* name;
    std::string sought;
    bool found;
  } const kCases[] = {
      {"as written", "English Pale Ale", true},
      {"padded and in other case", "ENGLISH PALE ALE         ", true},
      {"only the beginning of a name", "English Pale", false},
      {"unknown", "Kvass", false},
      {"empty", "", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::optional<StyleEntry> style = FindStyle(c.sought);
    // Stops the test on a mismatch, so the dereference below is reached only with a style present.
    ASSERT_EQ(style.has_value(), c.found);
    if (c.found) {
      EXPECT_DOUBLE_EQ(style->min_gravity, 1.044);
    }
  }
}

TEST_F(ReferenceStoreTest, AHopsAlphaChangesTheReferenceHopOnly) {
  AddHop(3, "Cascade", 60, 5.5);  // a hop addition of log entry 3
  AddHop(3, "Fuggle", 30, 4.5);   // a hop with no reference hop

  // Padded to the full 15 characters, the form in which an entry's name comes back from the table.
  EXPECT_EQ(SetReferenceHopAlpha("Cascade        ", 6.2), ReferenceStatus::kDone);
  EXPECT_DOUBLE_EQ(FindReferenceHop("Cascade")->alpha, 6.2);
  EXPECT_DOUBLE_EQ(FindReferenceHop("Cascade Special")->alpha, 6.0);
  Select(kHopArea);
  // This order is keyed by the log number in five characters followed by the hop name, so the
  // search reaches the Cascade of log entry 3 and not the reference hop. Its alpha stays 5.5 while
  // the reference hop went to 6.2.
  SET_ORDER_TO(2);
  FIND(StrInt(3, 5) + "Cascade");
  ASSERT_TRUE(Found());
  EXPECT_DOUBLE_EQ(HopAddition().QTY_AAU, 5.5);

  // Neither the beginning of a name nor a hop that is not a reference hop is changed.
  EXPECT_EQ(SetReferenceHopAlpha("Casc", 1.0), ReferenceStatus::kNotFound);
  EXPECT_EQ(SetReferenceHopAlpha("Fuggle", 1.0), ReferenceStatus::kNotFound);
  EXPECT_DOUBLE_EQ(FindReferenceHop("Cascade")->alpha, 6.2);

  // Kept: a known hop gets the new alpha, an unknown one becomes a reference hop with blank
  // quantity, unit and boil time; a blank name writes nothing.
  EXPECT_EQ(KeepReferenceHop("Saaz", 3.9), ReferenceStatus::kDone);
  EXPECT_DOUBLE_EQ(FindReferenceHop("Saaz")->alpha, 3.9);
  EXPECT_EQ(KeepReferenceHop("Fuggle", 4.5), ReferenceStatus::kDone);
  const std::optional<HopEntry> fuggle = FindReferenceHop("Fuggle");
  ASSERT_TRUE(fuggle.has_value());
  EXPECT_DOUBLE_EQ(fuggle->alpha, 4.5);
  // Read from the row, as the entry has no such fields. Log entry 3 boils its Fuggle for 30
  // minutes, so a boil time of 0 shows that the new reference hop took nothing from that addition.
  Select(kHopArea);
  GO(fuggle->record);
  EXPECT_EQ(HopAddition().ID_LOG, 0);
  EXPECT_EQ(TrimRight(HopAddition().UOM_HOP), "");
  EXPECT_DOUBLE_EQ(HopAddition().QTY_OZ, 0);
  EXPECT_EQ(HopAddition().TME_BOIL, 0);
  EXPECT_EQ(KeepReferenceHop("   ", 1.0), ReferenceStatus::kEmptyName);

  const std::vector<HopEntry> hops = ListReferenceHops();
  std::vector<std::string> names;
  for (const HopEntry& h : hops) names.push_back(TrimRight(h.name));
  // Highest name first. "Cascade Special" stands before "Cascade" because its next letter sorts
  // above the blank that pads the shorter name. Cascade and Fuggle appear once each, although log
  // entry 3 has additions of both.
  EXPECT_EQ(names, (std::vector<std::string>{"Saaz", "Fuggle", "Cascade Special", "Cascade"}));
}

TEST_F(ReferenceStoreTest, EveryFailedWriteLeavesTheListAsItWasOrAsItWasToBe) {
  struct Case {
    const char* name;
    std::function<void()> operation;
  };
  // The returned statuses are dropped on purpose: what counts here is the state of the tables, not
  // the answer.
  const Case cases[] = {
      {"add hop",
       [] {
         auto h = Hop("Fuggle", 4.5);
         AddReferenceHop(&h);
       }},
      {"rename hop",
       [] {
         // Looked up inside the operation, so the record number comes from the table as it stands
         // at that run.
         auto h = *FindReferenceHop("Saaz");
         h.name = "Zatec";
         // Name and alpha change together, so a row with only one of them written would match
         // neither the old state nor the new one.
         h.alpha = 3.9;
         UpdateReferenceHop(&h);
       }},
      {"delete hop", [] { DeleteReferenceHop("Cascade"); }},
      {"set a hop's alpha", [] { SetReferenceHopAlpha("Cascade Special", 6.5); }},
      {"keep a known hop", [] { KeepReferenceHop("Cascade Special", 7.1); }},
      {"keep a new hop", [] { KeepReferenceHop("Hallertau", 4.5); }},
      {"add malt",
       [] {
         auto m = MaltOf("Spelt Malt");
         AddMalt(&m);
       }},
      {"rename malt",
       [] {
         auto m = *FindMalt("Maris Otter");
         m.name = "Golden Promise";
         UpdateMalt(&m);
       }},
      {"delete malt", [] { DeleteMalt("Pale 6-Row"); }},
      {"add style",
       [] {
         auto s = StyleOf("Grodziskie");
         AddStyle(&s);
       }},
      {"rename style",
       [] {
         auto s = *FindStyle("Blonde Ale");
         s.name = "Golden Ale";
         UpdateStyle(&s);
       }},
      {"delete style", [] { DeleteStyle("India Pale Ale"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectBeforeOrAfterAtEveryFailedWrite(c.operation);
  }
}

}  // namespace
}  // namespace diduv
