#include "ui/entry_field.h"

#include "ui/dialogs.h"
#include "ui/page.h"

#include "sizing/job_entry.h"

namespace qv4::ui {

void ShowEntryRefusal(const QString& field, const std::string& problem) {
  Beep();
  MessageBox(MsgKind::Warning, field + QStringLiteral(": ") + QString::fromStdString(problem));
}

namespace {

// The shared commit: check, store, show back. read gives what the value shows now.
template <typename Value, typename Check, typename Store, typename Read>
bool Commit(Page& page, std::uint32_t id, const QString& field, Value value, Check check, Store store,
            Read read) {
  const std::string typed = page.Text(id).toStdString();
  bool stored = false;
  if (typed != read(value)) {
    const EntryCheck result = check(typed, value);
    if (!result.ok)
      ShowEntryRefusal(field, result.problem);
    else if (!(stored = store(result.text, value)))
      ShowEntryRefusal(field, "the value was refused.");
  }
  page.SetText(id, FromJobText(read(value)));
  return stored;
}

}  // namespace

bool CommitDValEntry(Page& page, std::uint32_t id, const QString& field, DVal dv, const EntryRange& range) {
  return Commit(
      page, id, field, dv, [&](const std::string& t, DVal v) { return CheckDValEntry(t, v, range); },
      [](const std::string& t, DVal v) { return uDVsetValStr(t, v); }, [](DVal v) { return uDVgetValStr(v); });
}

// The engine checks, stores and follows the entry; what is left to do is to say so.
bool CommitJobEntry(Page& page, std::uint32_t id, const QString& field, DVal SizingState::*member) {
  return Commit(
      page, id, field, Job().*member,
      [&](const std::string& t, DVal) {
        const EntryOutcome outcome = EnterJobValue(Job(), member, t);
        return EntryCheck{outcome.stored, t, outcome.problem};
      },
      [](const std::string&, DVal) { return true; }, [](DVal v) { return uDVgetValStr(v); });
}

bool CommitJobEntry(Page& page, std::uint32_t id, const QString& field, RVal SizingState::*member) {
  return Commit(
      page, id, field, Job().*member,
      [&](const std::string& t, RVal) {
        const EntryOutcome outcome = EnterJobValue(Job(), member, t);
        return EntryCheck{outcome.stored, t, outcome.problem};
      },
      [](const std::string&, RVal) { return true; }, [](RVal v) { return RVgetValStr(v); });
}

bool CommitRValEntry(Page& page, std::uint32_t id, const QString& field, RVal rv, const EntryRange& range) {
  return Commit(
      page, id, field, rv, [&](const std::string& t, RVal v) { return CheckRValEntry(t, v, range); },
      [](const std::string& t, RVal v) { return RVsetValStr(t, v); }, [](RVal v) { return RVgetValStr(v); });
}

}  // namespace qv4::ui
