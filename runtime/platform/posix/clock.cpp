// Linux implementation of the calendar services: the local date and time, and date pictures with English
// names (the system offers no locale-independent equivalent of the picture language).
#include <time.h>

#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace basalt::platform {
namespace {

// Indexed by DateTime::weekday, 0 for Sunday as localtime_r counts it; the index is clamped before
// use.
constexpr const char* kDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};
constexpr const char* kMonthNames[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
// Used when no picture is given: 3 March 2024 gives "3/3/2024".
constexpr const char* kShortDatePicture = "M/d/yyyy";
constexpr const char* kEra = "A.D.";

// Appends to a bounded output; remembers when something did not fit.
class PictureOutput {
  public:
    PictureOutput(char* out, std::size_t capacity) : out_(out), capacity_(capacity) {}
    // A piece is taken only if room remains for the closing NUL; a piece that does not fit sets
    // overflow_, and finish then empties everything written so far.
    void append(const char* text, std::size_t n) {
        if (length_ + n + 1 > capacity_) {
            overflow_ = true;
            return;
        }
        std::memcpy(out_ + length_, text, n);
        length_ += n;
    }
    void append(const char* text) { append(text, std::strlen(text)); }
    void appendNumber(int value, int minDigits) {
        char digits[16];
        // "%0*d" pads with zeros to minDigits, so day 5 gives "05" for "dd" and "5" for "d".
        const int n = std::snprintf(digits, sizeof digits, "%0*d", minDigits, value);
        if (n > 0) append(digits, static_cast<std::size_t>(n));
    }
    // An abbreviation is the first three letters of the full name ("Wednesday" gives "Wed"); every
    // name has at least three.
    void appendName(const char* name, bool abbreviated) { append(name, abbreviated ? 3 : std::strlen(name)); }
    // On overflow the output is cut back to an empty string; a zero capacity writes nothing and
    // reports failure.
    bool finish() {
        if (overflow_) length_ = 0;
        if (capacity_ > 0) out_[length_] = '\0';
        return !overflow_ && capacity_ > 0;
    }

  private:
    char* out_;
    std::size_t capacity_;
    std::size_t length_ = 0;
    bool overflow_ = false;
};

// Keeps an out-of-range field inside the name tables: month 13 reads index 11, December, and
// weekday -1 reads Sunday.
int clampIndex(int value, int count) {
    return value < 0 ? 0 : (value >= count ? count - 1 : value);
}

}  // namespace

DateTime localDateTime() {
    const time_t now = ::time(nullptr);
    struct tm parts {};
    DateTime result;
    // If the conversion fails, the DateTime defaults are returned: Thursday, 1 January 1970,
    // midnight.
    if (::localtime_r(&now, &parts) == nullptr) return result;
    // struct tm counts years from 1900 and months from 0.
    result.year = parts.tm_year + 1900;
    result.month = parts.tm_mon + 1;
    result.day = parts.tm_mday;
    result.weekday = parts.tm_wday;
    result.hour = parts.tm_hour;
    result.minute = parts.tm_min;
    result.second = parts.tm_sec;
    return result;
}

bool formatDatePicture(const char* picture, const DateTime& date, char* out, std::size_t capacity) {
    PictureOutput output(out, capacity);
    const char* p = picture ? picture : kShortDatePicture;
    while (*p) {
        const char c = *p;
        if (c == '\'') {
            // Quoted text as it stands; a doubled quote is one quote, inside or outside quoted text.
            if (p[1] == '\'') {
                output.append("'", 1);
                p += 2;
                continue;
            }
            ++p;
            while (*p) {
                if (*p == '\'' && p[1] == '\'') {
                    output.append("'", 1);
                    p += 2;
                } else if (*p == '\'') {
                    ++p;
                    break;
                } else {
                    output.append(p++, 1);
                }
            }
            continue;
        }
        // Any character other than the four picture letters is copied one byte at a time.
        if (c != 'd' && c != 'M' && c != 'y' && c != 'g') {
            output.append(p++, 1);
            continue;
        }
        // The run of one repeated letter picks the field: "MMM d, yyyy" on 3 March 2024 gives "Mar
        // 3, 2024". Runs longer than four count as four for d, M and y.
        int run = 0;
        while (p[run] == c)
            ++run;
        p += run;
        switch (c) {
            case 'd':
                if (run <= 2) {
                    output.appendNumber(date.day, run);
                } else {
                    output.appendName(kDayNames[clampIndex(date.weekday, 7)], run == 3);
                }
                break;
            case 'M':
                if (run <= 2) {
                    output.appendNumber(date.month, run);
                } else {
                    output.appendName(kMonthNames[clampIndex(date.month - 1, 12)], run == 3);
                }
                break;
            case 'y':
                if (run >= 4) {
                    output.appendNumber(date.year, 4);
                } else {
                    // Two-digit years keep only the century's remainder: 2005 gives "5" for "y"
                    // and "05" for "yy".
                    output.appendNumber(date.year % 100, run == 1 ? 1 : 2);
                }
                break;
            // Reached only for 'g'; every run length writes the same era text.
            default:
                output.append(kEra);
                break;
        }
    }
    return output.finish();
}

}  // namespace basalt::platform
