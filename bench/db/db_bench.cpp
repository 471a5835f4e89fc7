// Timings of the data-set layer over the in-memory data set: Next through a
// million records (alone and with a 20-row link, as a grid keeps), and a
// million FieldByName(...).AsString reads.
#include <chrono>
#include <cstdio>
#include <string>

#include "db/db.h"

namespace {
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point Start) { return std::chrono::duration<double>(Clock::now() - Start).count(); }

// Prints the total and the cost of one operation: 0.5 s over 1,000,000 operations shows as 500
// ns/op.
void Report(const char* What, int Count, double Secs) {
  std::printf("%-44s %9d  %8.3f s  %8.1f ns/op\n", What, Count, Secs, Secs * 1e9 / Count);
}

// Adds no behaviour to TDataLink; the benchmark uses it to ask for a window of 20 records, as a
// grid would.
class TGridLink : public TDataLink {
  QX_CLASS(TGridLink, TDataLink)
};
QX_IMPLEMENT_CLASS(TGridLink, "DBBench")
} // namespace

int main() {
  constexpr int N = 1000000;
  TComponent Owner(nullptr);
  auto* T = new TMemDataSet(&Owner);
  T->FieldDefs()->Add("ID", ftInteger);
  T->FieldDefs()->Add("NAME", ftString, 30);
  T->FieldDefs()->Add("AMOUNT", ftFloat);
  T->CreateDataSet();
  auto Start = Clock::now();
  // The fields are looked up once, ahead of the loop, so the append figure holds no lookups by
  // name except these three. The last two loops time that lookup.
  TField* Id = T->FieldByName("ID");
  TField* Name = T->FieldByName("NAME");
  TField* Amount = T->FieldByName("AMOUNT");
  for (int I = 0; I < N; ++I) {
    T->Append();
    Id->SetAsInteger(I);
    Name->SetAsString("Customer " + std::to_string(I));
    Amount->SetAsFloat(I * 0.25);
    T->Post();
  }
  Report("Append + 3 field writes + Post", N, Seconds(Start));

  T->First();
  Start = Clock::now();
  int Moves = 0;
  // Counts the calls really made, and the report divides by that count.
  while (!T->Eof()) {
    T->Next();
    ++Moves;
  }
  Report("Next (1 buffer)", Moves, Seconds(Start));

  auto* DS = new TDataSource(&Owner);
  DS->SetDataSet(T);
  // Declared after Owner, the link is destroyed before the data source and data set that Owner
  // holds.
  TGridLink Link;
  Link.SetBufferCount(20);
  Link.SetDataSource(DS);
  T->First();
  Start = Clock::now();
  Moves = 0;
  while (!T->Eof()) {
    T->Next();
    ++Moves;
  }
  Report("Next (20-row link, buffer shift)", Moves, Seconds(Start));
  // Detaching the link keeps its 20-row window out of the field timings below.
  Link.SetDataSource(nullptr);

  T->First();
  Start = Clock::now();
  size_t Bytes = 0;
  // The cursor stays on the first record, so the loop measures lookup and conversion without any
  // movement.
  for (int I = 0; I < N; ++I) Bytes += T->FieldByName("NAME")->AsString().size();
  Report("FieldByName(\"NAME\").AsString", N, Seconds(Start));
  Start = Clock::now();
  // The field was defined as AMOUNT, so this lookup depends on names matching regardless of case.
  // The figure also includes turning a float into text.
  for (int I = 0; I < N; ++I) Bytes += T->FieldByName("amount")->AsString().size();
  Report("FieldByName(\"amount\").AsString (float)", N, Seconds(Start));
  std::printf("(%zu bytes read)\n", Bytes);
  return 0;
}
