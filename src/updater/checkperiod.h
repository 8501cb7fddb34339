#pragma once

namespace velmora {

// The automatic check's modes, the [Config] key Update: 0 never, 1 once a year, 2 once a month,
// 3 once a week, 4 once a day, 5 at every start. The menu command checks with mode -1.
constexpr int kManualCheck = -1;

// Whether a check in `mode` fetches now, the last check having been at `last` (day counts: days
// since 1899-12-30, the fraction the local time of day). The periodic modes wait two whole
// periods (years of 365.25 days, months of 30.4375 days, weeks) between the two moments, in
// either direction, measured in whole milliseconds; once a day fetches when `now` falls on
// another calendar day than `last`. A `last` of 0 (never checked) makes every periodic mode
// fetch; so does one that is not a number. Unknown modes never fetch.
bool FetchDue(int mode, double now, double last);

// The current local date and time as a day count.
double NowDayCount();

}  // namespace velmora
