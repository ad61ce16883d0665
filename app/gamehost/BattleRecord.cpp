/*
 * Turns a battle record into text and back, one item a line: a header, then each frame followed by
 * its touches and sticks, then a closing line with the frame count. Load reads the file and hands
 * it to Parse, which pulls lines through RecordReader and builds the record frame by frame. The
 * reading is strict: the first thing out of place ends it, and the error names the line. Serialise
 * and the reading functions have to agree on the order and number of fields, so a change to one
 * needs the same change in the other and a new format version.
 */
#include "app/gamehost/BattleRecord.h"

#include <bit>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <limits>

namespace thimbra::host {

namespace {

// The float's bit pattern, so that it comes back exactly, which decimal text would not promise:
// 1.0 is written as 3f800000 and 68/4096 as 3c880000.
std::string Bits(float value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08" PRIx32, std::bit_cast<std::uint32_t>(value));
    return text;
}

// Padded to full width because the reader takes exactly 16 digits: 255 becomes 00000000000000ff.
std::string Hex64(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

// Reads a record line by line; every field is checked against what may stand there.
class RecordReader {
public:
    // Keeps a view of the text and a reference to the error, so both must outlive the reader.
    RecordReader(std::string_view text, std::string& error) : text_(text), error_(error) {}

    // Moves to the next line and splits it at single spaces: "seed 7" gives the fields "seed" and
    // "7". On success there is at least one field, which Keyword relies on.
    bool NextLine() {
        ++lineNumber_;
        // Running out of text is an error here because Parse asks for no more lines once it has
        // seen the 'end' line.
        if (position_ >= text_.size()) return Fail("the record ends early (truncated?): no 'end' line");
        const std::size_t end = text_.find('\n', position_);
        if (end == std::string_view::npos) return Fail("the record ends early (truncated?): its last line is cut off");
        line_ = text_.substr(position_, end - position_);
        position_ = end + 1;
        fields_.clear();
        std::size_t start = 0;
        while (start < line_.size()) {
            const std::size_t space = line_.find(' ', start);
            const std::size_t stop = space == std::string_view::npos ? line_.size() : space;
            if (stop == start) return Fail("an empty field (two spaces)");
            if (fields_.size() == kMaxFields) return Fail("more than " + std::to_string(kMaxFields) + " fields");
            fields_.push_back(line_.substr(start, stop - start));
            start = stop + 1;
            // A space at the very end would otherwise go unnoticed: start then equals the line's
            // length and the loop simply stops.
            if (space != std::string_view::npos && start == line_.size()) return Fail("a space at the line's end");
        }
        if (fields_.empty()) return Fail("an empty line");
        return true;
    }
    bool AtEnd() const { return position_ >= text_.size(); }
    std::string_view Keyword() const { return fields_.front(); }
    // Has to succeed before Field is used, as it is what guarantees that the indexes exist. The
    // count leaves out the keyword.
    bool Expect(std::string_view keyword, std::size_t fieldCount) {
        if (Keyword() != keyword) return Fail("expected a '" + std::string(keyword) + "' line");
        if (fields_.size() != fieldCount + 1) {
            return Fail("expected " + std::to_string(fieldCount) + " fields after '" + std::string(keyword) + "'");
        }
        return true;
    }
    std::size_t FieldCount() const { return fields_.size() - 1; }
    // Index 0 is the first field after the keyword; the index is not checked here.
    std::string_view Field(std::size_t index) const { return fields_[index + 1]; }

    template <class T>
    bool Integer(std::size_t index, T min, T max, T& out) {
        const std::string_view field = Field(index);
        T value{};
        const auto [end, failure] = std::from_chars(field.data(), field.data() + field.size(), value);
        // The whole field must be used up, so "12x" is refused although from_chars reads 12 from
        // it. Numbers too large for T come back as a failure, and out is left alone unless
        // everything holds.
        if (failure != std::errc() || end != field.data() + field.size() || value < min || value > max) {
            return Fail("field " + std::to_string(index + 1) + " ('" + std::string(field) + "') is not a number from " +
                        std::to_string(min) + " to " + std::to_string(max));
        }
        out = value;
        return true;
    }
    bool Float(std::size_t index, float& out) {
        std::uint32_t bits = 0;
        if (!Hex(index, 8, bits)) return Fail("field " + std::to_string(index + 1) + " is not a float's 8 hexadecimal digits");
        out = std::bit_cast<float>(bits);
        return true;
    }
    bool Hash(std::size_t index, std::uint64_t& out) {
        if (!Hex(index, 16, out)) return Fail("field " + std::to_string(index + 1) + " is not a hash of 16 hexadecimal digits");
        return true;
    }
    // Returns false so that a check can report and leave in one statement. The first message is
    // kept, being the one closest to the cause.
    bool Fail(const std::string& what) {
        if (error_.empty()) error_ = "line " + std::to_string(lineNumber_) + ": " + what;
        return false;
    }

private:
    // The keyword counts as one of these; the longest line in use, a touch, has five.
    static constexpr std::size_t kMaxFields = 8;

    // Exactly `digits` lower-case hexadecimal digits.
    template <class T>
    bool Hex(std::size_t index, std::size_t digits, T& out) const {
        const std::string_view field = Field(index);
        // With the length and the digits checked, the conversion below cannot fail: 8 digits fit
        // 32 bits and 16 fit 64. Upper-case digits are refused, so each value has just one
        // spelling.
        if (field.size() != digits || field.find_first_not_of("0123456789abcdef") != std::string_view::npos) return false;
        std::from_chars(field.data(), field.data() + field.size(), out, 16);
        return true;
    }

    std::string_view text_;
    std::string& error_;
    std::size_t position_ = 0;
    std::size_t lineNumber_ = 0;
    std::string_view line_;
    std::vector<std::string_view> fields_;
};

bool ReadHeader(RecordReader& reader, BattleRecord& record) {
    int version = 0;
    if (!reader.NextLine() || !reader.Expect(BattleRecord::kMagic, 1)) return false;
    if (!reader.Integer(0, 0, std::numeric_limits<int>::max(), version)) return false;
    // Checked before the other header lines, so that a record of another format is refused for its
    // version and not for some line that looks odd.
    if (version != BattleRecord::kFormatVersion) {
        return reader.Fail("format version " + std::to_string(version) + ", expected " +
                           std::to_string(BattleRecord::kFormatVersion));
    }
    // The type is spelled out because the literal 0 is an int and the upper limit is not, which
    // leaves T ambiguous.
    if (!reader.NextLine() || !reader.Expect("seed", 1) ||
        !reader.Integer<std::uint32_t>(0, 0, std::numeric_limits<std::uint32_t>::max(), record.seed)) {
        return false;
    }
    if (!reader.NextLine() || !reader.Expect("scale", 1) ||
        !reader.Integer<std::int64_t>(0, 1, 1000, record.scale)) {
        return false;
    }
    if (!reader.NextLine() || !reader.Expect("resource", 1)) return false;
    if (reader.Field(0).size() > BattleRecord::kMaxResourceVersionLength) return reader.Fail("resource version too long");
    record.resourceVersion = reader.Field(0);
    BattleRecord::ClockState& clock = record.clock;
    return reader.NextLine() && reader.Expect("clock", 4) && reader.Float(0, clock.timeScale) &&
           reader.Float(1, clock.fixedDeltaTime) && reader.Float(2, clock.fixedPhase) && reader.Float(3, clock.frameStep);
}

// Parse has already made sure that the keyword is touch or stick, so whatever is not a touch is
// read as a stick. Events are appended in file order, which matters for sticks: a replay hands
// them out by position.
bool ReadEvent(RecordReader& reader, BattleRecord::Frame& frame) {
    if (reader.Keyword() == "touch") {
        if (frame.touches.size() == BattleRecord::kMaxEventsPerFrame) return reader.Fail("too many touches in a frame");
        eng::TouchFeed touch;
        int kind = 0;
        if (!reader.Expect("touch", 4) || !reader.Integer(0, 0, 3, kind) ||
            !reader.Integer(1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), touch.fingerId) ||
            !reader.Float(2, touch.position.x) || !reader.Float(3, touch.position.y)) {
            return false;
        }
        // The range 0 to 3 was checked above, before the number becomes an enum value.
        touch.kind = static_cast<eng::TouchFeed::Kind>(kind);
        frame.touches.push_back(touch);
        return true;
    }
    if (frame.sticks.size() == BattleRecord::kMaxEventsPerFrame) return reader.Fail("too many sticks in a frame");
    BattleRecord::Stick stick;
    int held = 0;
    if (!reader.Expect("stick", 3) || !reader.Integer(0, 0, 1, held) || !reader.Float(1, stick.stick.x) ||
        !reader.Float(2, stick.stick.y)) {
        return false;
    }
    stick.held = held != 0;
    frame.sticks.push_back(stick);
    return true;
}

}  // namespace

// The resource version has to be one non-empty word, since a space in it would split the field and
// Parse would refuse the text.
std::string BattleRecord::Serialise() const {
    std::string text = std::string(kMagic) + " " + std::to_string(kFormatVersion) + "\n";
    text += "seed " + std::to_string(seed) + "\nscale " + std::to_string(scale) + "\nresource " + resourceVersion + "\n";
    text += "clock " + Bits(clock.timeScale) + " " + Bits(clock.fixedDeltaTime) + " " + Bits(clock.fixedPhase) + " " +
            Bits(clock.frameStep) + "\n";
    for (const Frame& frame : frames) {
        text += "frame " + Bits(frame.deltaTime) + " " + Hex64(frame.hash) + "\n";
        for (const eng::TouchFeed& touch : frame.touches) {
            text += "touch " + std::to_string(static_cast<int>(touch.kind)) + " " + std::to_string(touch.fingerId) + " " +
                    Bits(touch.position.x) + " " + Bits(touch.position.y) + "\n";
        }
        for (const Stick& stick : frame.sticks) {
            text += std::string("stick ") + (stick.held ? "1 " : "0 ") + Bits(stick.stick.x) + " " + Bits(stick.stick.y) + "\n";
        }
    }
    text += "end " + std::to_string(frames.size()) + "\n";
    return text;
}

std::optional<BattleRecord> BattleRecord::Parse(std::string_view text, std::string& error) {
    // The reader keeps the first message it finds, so text left over from an earlier call would
    // hide the new one.
    error.clear();
    if (text.size() > kMaxFileBytes) {
        error = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return std::nullopt;
    }
    RecordReader reader(text, error);
    BattleRecord record;
    if (!ReadHeader(reader, record)) return std::nullopt;
    // Each turn takes one line, and the loop is left by a return, either at the 'end' line or at
    // the first error.
    for (;;) {
        if (!reader.NextLine()) return std::nullopt;
        const std::string_view keyword = reader.Keyword();
        if (keyword == "end") {
            std::size_t count = 0;
            if (!reader.Expect("end", 1) || !reader.Integer<std::size_t>(0, 0, kMaxFrames, count)) return std::nullopt;
            // The count shows whether whole frame lines were lost from the middle, which would
            // otherwise still read as a well-formed record.
            if (count != record.frames.size()) {
                reader.Fail("'end' counts " + std::to_string(count) + " frames, the record has " +
                            std::to_string(record.frames.size()));
                return std::nullopt;
            }
            if (!reader.AtEnd()) {
                reader.Fail("text after the 'end' line");
                return std::nullopt;
            }
            return record;
        }
        if (keyword == "frame") {
            if (record.frames.size() == kMaxFrames) {
                reader.Fail("more than " + std::to_string(kMaxFrames) + " frames");
                return std::nullopt;
            }
            Frame frame;
            if (!reader.Expect("frame", 2) || !reader.Float(0, frame.deltaTime) || !reader.Hash(1, frame.hash)) {
                return std::nullopt;
            }
            // The frame is stored before its events are read; the touch and stick lines that
            // follow go into the last frame of the list.
            record.frames.push_back(std::move(frame));
            continue;
        }
        if (keyword != "touch" && keyword != "stick") {
            reader.Fail("expected a 'frame', 'touch', 'stick' or 'end' line");
            return std::nullopt;
        }
        // Without a frame there is nothing to attach the event to, and back() on an empty vector
        // is undefined.
        if (record.frames.empty()) {
            reader.Fail("a '" + std::string(keyword) + "' line before the first 'frame'");
            return std::nullopt;
        }
        if (!ReadEvent(reader, record.frames.back())) return std::nullopt;
    }
}

std::optional<BattleRecord> BattleRecord::Load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read the battle record '" + path + "'";
        return std::nullopt;
    }
    std::string text;
    char buffer[1 << 16];
    // The last block is usually short: the read then fails but gcount still tells how much
    // arrived. A file of 70000 bytes comes as 65536 and then 4464.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(file.gcount()));
        // Stops at most one buffer past the limit, so a huge file is not read whole; Parse then
        // refuses the text by the same limit.
        if (text.size() > kMaxFileBytes) break;
    }
    std::optional<BattleRecord> record = Parse(text, error);
    if (!record) error = "battle record '" + path + "': " + error;
    return record;
}

}  // namespace thimbra::host
