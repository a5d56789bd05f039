/*
 * Keeps a moment and its local calendar fields in step, converts them to and from text, and
 * measures elapsed time. The setters and the arithmetic all end in assign, which writes both
 * fields together; text is first cut into numbers, those become calendar fields, and mktime turns
 * them into seconds. The run-time clocks do not touch a date: they are static start readings, one
 * unnamed and one per id, subtracted from a steady clock.
 */
#include "core/LibDate.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "core/Clock.h"

namespace custom {

namespace {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, CLOCKS_PER_SEC>>;

// The zero point of the readings, which is why a start value of 0 stands for process start.
const std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();

int64_t runTimeReading() {
    // The cast drops any fraction of a tick; with CLOCKS_PER_SEC at 1000000, 1.5 seconds reads as
    // 1500000.
    return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now() - processStart)
        .count();
}

std::string number(int value, int width) {
    char buffer[16];
    // The width is a minimum, so nothing is cut: 7 at width 2 gives "07", and 2015 at width 1
    // stays "2015".
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}

// Leading decimal digits, as the C library reads them; no digits gives 0.
int leadingNumber(const std::string& text) {
    const long value = std::strtol(text.c_str(), nullptr, 10);
    // Where long is wider than int, a plain cast could wrap to an unrelated number; clamping keeps
    // a huge value huge, so the later field clamp takes it to that field's maximum.
    return static_cast<int>(
        std::clamp<long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Cuts at the first two occurrences of separator; false unless all three pieces are non-empty.
bool cutThree(const std::string& text, const std::string& separator, int out[3]) {
    const std::size_t first = text.find(separator);
    if (separator.empty() || first == std::string::npos) {
        return false;
    }
    const std::size_t second = text.find(separator, first + separator.size());
    if (second == std::string::npos) {
        return false;
    }
    // For "2015-03-01" and "-", the cuts at 4 and 7 give "2015", "03" and "01". The last piece
    // keeps any further separators, and leadingNumber stops at them.
    const std::string pieces[3] = {
        text.substr(0, first),
        text.substr(first + separator.size(), second - first - separator.size()),
        text.substr(second + separator.size()),
    };
    for (int i = 0; i < 3; ++i) {
        if (pieces[i].empty()) {
            return false;
        }
        // Written piece by piece, so out may be partly filled when a later piece is empty; callers
        // use it only after true.
        out[i] = leadingNumber(pieces[i]);
    }
    return true;
}

}  // namespace

int64_t LibDate::runTimeStart_ = 0;
std::map<int, int64_t> LibDate::runTimeStarts_;

LibDate::LibDate() {
    set();
}

LibDate::LibDate(int64_t seconds) {
    set(seconds);
}

void LibDate::assign(int64_t seconds) {
    moment_ = seconds;
    const std::time_t moment = static_cast<std::time_t>(seconds);
    localtime_r(&moment, &calendar_);
}

void LibDate::set() {
    assign(Clock::nowSeconds());
}

void LibDate::set(int64_t seconds) {
    assign(std::max<int64_t>(seconds, 0));
}

void LibDate::set(const std::tm& calendar) {
    // Only these six fields are taken over. The copy is also needed because mktime rewrites its
    // argument, and the caller's is const.
    std::tm fields{};
    fields.tm_sec = calendar.tm_sec;
    fields.tm_min = calendar.tm_min;
    fields.tm_hour = calendar.tm_hour;
    fields.tm_mday = calendar.tm_mday;
    fields.tm_mon = calendar.tm_mon;
    fields.tm_year = calendar.tm_year;
    // Tells mktime to decide on daylight saving itself; a flag carried over from another season
    // could shift the result by an hour.
    fields.tm_isdst = -1;
    // assign rebuilds the calendar from the seconds, so 31 February 2015 is stored as 3 March.
    // This path skips the clamp to 0, so a date before 1970 can keep a negative moment.
    assign(static_cast<int64_t>(std::mktime(&fields)));
}

void LibDate::set(int year, int month, int day, int hour, int minute, int second) {
    std::tm calendar{};
    // std::tm counts years from 1900 and months from 0, so 2015 and 3 are stored as 115 and 2.
    calendar.tm_year = std::clamp(year, 1, 2038) - 1900;
    calendar.tm_mon = std::clamp(month, 1, 12) - 1;
    calendar.tm_mday = std::clamp(day, 1, 31);
    calendar.tm_hour = std::clamp(hour, 0, 23);
    calendar.tm_min = std::clamp(minute, 0, 59);
    calendar.tm_sec = std::clamp(second, 0, 59);
    set(calendar);
}

void LibDate::set(const std::string& text, const std::string& dateTimeSeparator,
                  const std::string& dateSeparator, const std::string& timeSeparator) {
    // The first occurrence splits the text, so this separator must not appear within the date. A
    // part that is present but has no digits does not fall back to the current time: a month "xx"
    // reads as 0 and is clamped to 1.
    const std::size_t middle = text.find(dateTimeSeparator);
    int ymd[3];
    int hms[3];
    if (dateTimeSeparator.empty() || middle == std::string::npos ||
        !cutThree(text.substr(0, middle), dateSeparator, ymd) ||
        !cutThree(text.substr(middle + dateTimeSeparator.size()), timeSeparator, hms)) {
        set();
        return;
    }
    set(ymd[0], ymd[1], ymd[2], hms[0], hms[1], hms[2]);
}

LibDate& LibDate::operator=(int64_t seconds) {
    set(seconds);
    return *this;
}

std::string LibDate::date(const std::string& separator, bool zeroFill) const {
    return number(calendar_.tm_year + 1900, zeroFill ? 4 : 1) + separator +
           number(calendar_.tm_mon + 1, zeroFill ? 2 : 1) + separator +
           number(calendar_.tm_mday, zeroFill ? 2 : 1);
}

std::string LibDate::time(const std::string& separator, bool zeroFill) const {
    const int width = zeroFill ? 2 : 1;
    return number(calendar_.tm_hour, width) + separator + number(calendar_.tm_min, width) +
           separator + number(calendar_.tm_sec, width);
}

std::string LibDate::datetime(const std::string& dateSeparator, const std::string& middle,
                              const std::string& timeSeparator, bool zeroFill) const {
    return date(dateSeparator, zeroFill) + middle + time(timeSeparator, zeroFill);
}

std::string LibDate::gmt_datetime() const {
    // Starts from the moment, not from calendar_, which holds local time.
    const std::time_t moment = static_cast<std::time_t>(moment_);
    std::tm utc{};
    gmtime_r(&moment, &utc);
    char buffer[50];
    const std::size_t length =
        std::strftime(buffer, sizeof buffer, "%A,%d-%B-%Y %H:%M:%S GMT", &utc);
    return std::string(buffer, length);
}

// The other date counts as a length in seconds since 1970: a moment of 100 plus one of 60 gives
// 160.
LibDate& LibDate::operator+=(const LibDate& other) {
    return *this += other.moment_;
}

LibDate& LibDate::operator+=(int64_t seconds) {
    set(moment_ + seconds);
    return *this;
}

LibDate& LibDate::operator-=(const LibDate& other) {
    return *this -= other.moment_;
}

LibDate& LibDate::operator-=(int64_t seconds) {
    set(moment_ - seconds);
    return *this;
}

LibDate LibDate::operator+(const LibDate& other) const {
    return *this + other.moment_;
}

LibDate LibDate::operator+(int64_t seconds) const {
    return LibDate(moment_ + seconds);
}

// The difference comes back as a date whose getSeconds is the gap: 1000 minus 400 gives 600, but
// 400 minus 1000 gives 0.
LibDate LibDate::operator-(const LibDate& other) const {
    return *this - other.moment_;
}

LibDate LibDate::operator-(int64_t seconds) const {
    return LibDate(moment_ - seconds);
}

void LibDate::startRunTime() {
    runTimeStart_ = runTimeReading();
}

int64_t LibDate::getRunTime() {
    return runTimeReading() - runTimeStart_;
}

void LibDate::startRunTime(int id) {
    runTimeStarts_[id] = runTimeReading();
}

int64_t LibDate::getRunTime(int id) {
    // find rather than [], so asking about an unknown id adds no entry.
    const auto start = runTimeStarts_.find(id);
    return runTimeReading() - (start == runTimeStarts_.end() ? 0 : start->second);
}

}  // namespace custom
