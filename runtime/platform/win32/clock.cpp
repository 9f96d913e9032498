// Windows implementation of the calendar services: the local date and time from the system clock, and date
// pictures formatted by the system in the user's language, as every Windows program shows dates.
#include <windows.h>

#include "platform/platform.h"

namespace basalt::platform {

DateTime localDateTime() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    DateTime result;
    result.year = now.wYear;
    result.month = now.wMonth;
    result.day = now.wDay;
    result.weekday = now.wDayOfWeek;
    result.hour = now.wHour;
    result.minute = now.wMinute;
    result.second = now.wSecond;
    return result;
}

bool formatDatePicture(const char* picture, const DateTime& date, char* out, std::size_t capacity) {
    if (capacity == 0) return false;
    out[0] = '\0';
    // The system works out the weekday from the date itself and refuses dates it does not know.
    SYSTEMTIME when{};
    when.wYear = static_cast<WORD>(date.year);
    when.wMonth = static_cast<WORD>(date.month);
    when.wDay = static_cast<WORD>(date.day);
    when.wDayOfWeek = static_cast<WORD>(date.weekday);
    when.wHour = static_cast<WORD>(date.hour);
    when.wMinute = static_cast<WORD>(date.minute);
    when.wSecond = static_cast<WORD>(date.second);
    const int room = capacity > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(capacity);
    const int written =
        GetDateFormatA(LOCALE_USER_DEFAULT, picture ? 0 : DATE_SHORTDATE, &when, picture, out, room);
    if (written <= 0) {
        out[0] = '\0';
        return false;
    }
    return true;
}

}  // namespace basalt::platform
