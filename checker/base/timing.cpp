// Time of day in hundredths of a second from the real-time clock in local time.
#include "checker/base/timing.h"

#include <cstdio>
#include <ctime>

namespace checker::base {

int32_t PassStart = 0;
int32_t ProgramStart = 0;

void InitTiming() {
    MarkTime(ProgramStart);
    // Copied rather than read from the clock again, so the two marks are exactly equal at the
    // start.
    PassStart = ProgramStart;
}

int32_t CurrentTimeMark() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm local{};
    localtime_r(&ts.tv_sec, &local);
    // The nanoseconds are cut down to hundredths, not rounded: 01:02:03.456 gives 360000 + 12000 +
    // 300 + 45 = 372345.
    return local.tm_hour * 360000 + local.tm_min * 6000 + local.tm_sec * 100 +
           static_cast<int32_t>(ts.tv_nsec / 10000000);
}

void MarkTime(int32_t& mark) {
    mark = CurrentTimeMark();
}

int32_t ElapsedHundredths(int32_t now, int32_t mark) {
    // With mark 8639900 and now 200 the difference is -8639700, and the added day makes it 300,
    // three seconds. Only one midnight can be made up for.
    int32_t t = now - mark;
    return t < 0 ? t + kHundredthsPerDay : t;
}

int32_t ElapsedHundredths(int32_t mark) {
    return ElapsedHundredths(CurrentTimeMark(), mark);
}

std::string HundredthsText(int32_t hundredths) {
    // Rounding comes before the split so that it carries upwards: 359950 becomes 3600 seconds and
    // prints "1.00:00".
    int32_t seconds = (hundredths + 50) / 100;
    int32_t hours = seconds / 3600;
    int32_t minutes = seconds / 60 % 60;
    seconds %= 60;
    char buf[32];
    if (hours > 0) {
        std::snprintf(buf, sizeof buf, "%d.%02d:%02d", hours, minutes, seconds);
    } else {
        std::snprintf(buf, sizeof buf, "%2d:%02d", minutes, seconds);
    }
    return buf;
}

std::string ElapsedTimeText(int32_t mark) {
    return HundredthsText(ElapsedHundredths(mark));
}

}  // namespace checker::base
