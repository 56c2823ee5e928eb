// Time marks in hundredths of a second since midnight, and the elapsed-time texts of the pass
// lines and the total time.
#pragma once

#include <cstdint>
#include <string>

namespace checker::base {

/// Hundredths in a day: an elapsed time that comes out negative passed midnight.
constexpr int32_t kHundredthsPerDay = 8640000;

/// Start of the running pass; equals ProgramStart until the first pass starts.
extern int32_t PassStart;
/// Start of the run, marked by the timing module's initialisation (the last one).
extern int32_t ProgramStart;

/// Module initialisation: marks ProgramStart and sets PassStart to it.
void InitTiming();

/// The current time of day in hundredths (hour*360000 + minute*6000 + second*100 + hundredths).
int32_t CurrentTimeMark();
/// mark := CurrentTimeMark().
void MarkTime(int32_t& mark);
/// now - mark, plus a day when negative (midnight passed).
int32_t ElapsedHundredths(int32_t now, int32_t mark);
/// ElapsedHundredths(CurrentTimeMark(), mark).
int32_t ElapsedHundredths(int32_t mark);
/// The text of an elapsed time, rounded to the nearest second: "H.MM:SS" with hours, else
/// "MM:SS" with the minutes blank-padded to two positions (" 3:07").
std::string HundredthsText(int32_t hundredths);
/// HundredthsText(ElapsedHundredths(mark)).
std::string ElapsedTimeText(int32_t mark);

}  // namespace checker::base
