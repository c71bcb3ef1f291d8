// The member lists of the six record buffers, in field order, and the session's shared buffers.
#include "database/records.h"

#include "database/session.h"

namespace diduv {

// Each Members() lists references to the object's own fields, through which the engine moves
// values between a raw table record and the buffer. The accessors at the end hand out the current
// session's buffers, so callers share one object per table.
std::vector<MemberRef> RecipeRecord::Members() {
  return {Member(ID_RCP),  Member(CDE_TYPE), Member(NAM_RCP),    Member(CAT_RCP),
          Member(QTY_RCP), Member(UOM_RCP),  Member(TME_AGE_WK), Member(TXT_METHOD),
          Member(AVG_SG),  Member(AVG_FG),   Member(QTY_EFF),    MemoMember(TXT_RCP)};
}

std::vector<MemberRef> LogRecord::Members() {
  return {Member(ID_LOG),  Member(ID_RCP),   Member(DTE_ST),     Member(ST_GRAV),
          Member(DTE_END), Member(END_GRAV), Member(QTY_HOP_IB), MemoMember(TXT_LOG)};
}

std::vector<MemberRef> HopAdditionRecord::Members() {
  return {Member(ID_LOG), Member(NAM_HOP), Member(QTY_AAU),
          Member(QTY_OZ), Member(UOM_HOP), Member(TME_BOIL)};
}

// The rating codes are all int32_t, so two of them swapped here would still compile and leave the
// size unchanged, yet exchange their values in the table.
std::vector<MemberRef> TastingRecord::Members() {
  return {Member(ID_LOG),       Member(NUM_TASTE),  Member(NAM_JUDGE), Member(DTE_TASTE),
          Member(CDE_CLAR),     Member(CDE_HEAD),   Member(CDE_AROMA), Member(CDE_BAL),
          Member(CDE_AFTER),    Member(CDE_BUBBLE), Member(CDE_BODY),  Member(CDE_DRINK),
          MemoMember(TXT_NOTES)};
}

std::vector<MemberRef> MaltRecord::Members() {
  return {Member(NAM_MALT), Member(QTY_OG), Member(QTY_LOV), Member(SWT_MASH)};
}

std::vector<MemberRef> StyleRecord::Members() {
  return {Member(NAM_STYLE), Member(MIN_GRAV), Member(MAX_GRAV), Member(MIN_ALC), Member(MAX_ALC),
          Member(MIN_IBU),   Member(MAX_IBU),  Member(MIN_SRM),  Member(MAX_SRM)};
}

// The session is looked up on every call and a reference is returned, so a caller that needs the
// old values after the buffer is refilled must copy the record first.
RecipeRecord& Recipe() { return CurrentSession().recipe; }
LogRecord& LogEntry() { return CurrentSession().log_entry; }
HopAdditionRecord& HopAddition() { return CurrentSession().hop_addition; }
TastingRecord& Tasting() { return CurrentSession().tasting; }
MaltRecord& Malt() { return CurrentSession().malt; }
StyleRecord& Style() { return CurrentSession().style; }

}  // namespace diduv
