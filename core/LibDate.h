#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <string>

namespace custom {

// A local date-time: a moment in seconds since 1970 and its local calendar fields, always in
// agreement. Setters clamp and normalise; arithmetic never goes below the moment 0. "Now" is
// the game clock (custom::Clock), so tests can fix it.
class LibDate {
  public:
    // The current time.
    LibDate();
    explicit LibDate(int64_t seconds);

    void set();
    // A negative moment becomes 0.
    void set(int64_t seconds);
    // Seconds to year of the calendar; daylight saving is worked out and a 31st of February
    // rolls into March.
    void set(const std::tm& calendar);
    // Each value is clamped first: year 1-2038, month 1-12, day 1-31, hour 0-23, minute and
    // second 0-59.
    void set(int year, int month, int day, int hour, int minute, int second);
    void set(const LibDate& other) { set(other.moment_); }
    // "2015-03-01 09:05:07" with separators " ", "-", ":"; any missing part gives the current
    // time.
    void set(const std::string& text, const std::string& dateTimeSeparator,
             const std::string& dateSeparator, const std::string& timeSeparator);

    LibDate& operator=(int64_t seconds);

    int64_t getSeconds() const { return moment_; }
    const std::tm& getCalendar() const { return calendar_; }

    // Zero filling writes the year with at least 4 digits and every other field with 2.
    std::string date(const std::string& separator, bool zeroFill) const;
    std::string time(const std::string& separator, bool zeroFill) const;
    std::string datetime(const std::string& dateSeparator, const std::string& middle,
                         const std::string& timeSeparator, bool zeroFill) const;
    // The moment in UTC, as "Sunday,01-March-2015 01:05:07 GMT".
    std::string gmt_datetime() const;

    LibDate& operator+=(const LibDate& other);
    LibDate& operator+=(int64_t seconds);
    LibDate& operator-=(const LibDate& other);
    LibDate& operator-=(int64_t seconds);
    LibDate operator+(const LibDate& other) const;
    LibDate operator+(int64_t seconds) const;
    LibDate operator-(const LibDate& other) const;
    LibDate operator-(int64_t seconds) const;

    // Run-time clocks in CLOCKS_PER_SEC ticks of wall time (monotonic, so they keep counting
    // while the game waits for input). Without a start they count from process start.
    static void startRunTime();
    static int64_t getRunTime();
    static void startRunTime(int id);
    static int64_t getRunTime(int id);

  private:
    // Takes the moment as it is, with its local fields.
    void assign(int64_t seconds);

    int64_t moment_ = 0;
    std::tm calendar_{};

    static int64_t runTimeStart_;
    static std::map<int, int64_t> runTimeStarts_;
};

}  // namespace custom
