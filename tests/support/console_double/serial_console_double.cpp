/*
 * Plays a console at the far end of a pseudo-terminal. One thread reads the line into the frame
 * scanner, which hands each frame to OnFrame; that unpacks it and passes the message to Answer,
 * where the script and the added rules queue replies that Send frames and writes. A second thread,
 * started when meters are on, sends level frames through SendToPc on the same path. lock_ guards
 * the images, script, rules and line records, while sendLock_ keeps frames whole on the line. Send
 * takes sendLock_ and then lock_, so it must not be called with lock_ held.
 */
#include "tests/support/console_double/serial_console_double.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>

#include <unistd.h>

#include "data/io/unit_model.h"
#include "data/maps/status_addresses.h"
#include "data/store/version_data.h"
#include "iface/common/frame_compression.h"
#include "iface/common/sequence_number.h"
#include "platform/sys/tick.h"

namespace testsupport {
namespace {

constexpr uint32_t kReadSliceMs = 20;   // the thread sees a stop within one slice
constexpr uint8_t kReplyFlag = 1;
// No valid text gives this word: its low byte is at most 0xE4, the X flag plus minor 100.
constexpr uint16_t kNoVersion = 0xFFFF;
constexpr size_t kNoiseBurstMax = 24;
constexpr size_t kLineStatusFrameMax = 6;   // a reply with its frame bytes

// Where each board reports: the word at 4n of its status area, the reply flag at 4n + 3.
constexpr const char* kConsoleBoardKeys[] = {
    "CCPU_CMU_VER_T",  "CCPU_TCU_VER_T",  "CCPU_HIF_VER_T",    "CCPU_PNL_VER_T",   "CCPU_CNL_VER_T",
    "CCPU_PS_VER_T",   "CCPU_MAS1_VER_T", "CCPU_MAS2_VER_T",   "CCPU_OUTSEL_VER_T", "CCPU_INSEL_VER_T",
    "CCPU_METER_VER_T", "CCPU_IN_VER_T",  "CCPU_IN_VER_T",     "CCPU_IN_VER_T",    "CCPU_IN_VER_T",
};
constexpr const char* kConsoleAppKey = "HR6NAPP_VER_T";

struct EngineBoard {
  const char* key;
  uint8_t identity;   // at EST_BOARD_IDS + item; 0 for boards that have none
};
// The index is the board's item number in the status area, so the order matters. Items may share a
// key: a version reported for ECPU_IDB_VER_T shows at items 6 and 7.
constexpr EngineBoard kEngineBoards[] = {
    {"ECPU_EMU_VER_T", 0},    {"CCPU_TCU_VER_T", 0},    {"CCPU_HIF_VER_T", 0},
    {"ECPU_UIF_VER_T", 0},    {"ECPU_PDB_VER_T", 0x14}, {"ECPU_GDB_VER_T", 0x15},
    {"ECPU_IDB_VER_T", 0x16}, {"ECPU_IDB_VER_T", 0x16}, {"ECPU_EDB_VER_T", 0x17},
};
constexpr AreaCode kEngineStatusAreas[] = {AREA_ENGINE_STATUS, AREA_ENGINE_STATUS + AREA_SECOND_OFFSET};

// Keys from the file and from ReportVersion both pass through here, so they match the upper-case
// keys of the tables. The unsigned char parameter matters because toupper is undefined for
// negative values.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// A file that cannot be opened gives an empty map, which makes every version word 0xFFFF. Lines
// that are no key and value are skipped, and of two lines with the same key the later one wins.
std::map<std::string, std::string> ReadVersionFile(const std::filesystem::path& path) {
  std::map<std::string, std::string> values;
  std::ifstream in(path, std::ios::binary);
  for (std::string text; std::getline(in, text);) {
    VersionLine line;
    if (CVersionData::ParseLine(text, line) != 0 || line.kind != VersionLineKind::KeyValue) continue;
    std::string value = line.value;
    // One pair of quotes goes, but the spaces inside stay, because VersionWordOfText reads by
    // position: " 1.23" needs its leading space. The size test keeps a lone quote from counting as
    // both ends.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    values[Upper(line.key)] = value;
  }
  return values;
}

// Stores the high byte first. There is no range check: the image must hold at least at + 2 bytes.
void PutWord(Bytes& image, int at, uint16_t word) {
  image[static_cast<size_t>(at)] = static_cast<uint8_t>(word >> 8);
  image[static_cast<size_t>(at) + 1] = static_cast<uint8_t>(word);
}

std::string Hex(const Bytes& bytes) {
  std::string text;
  // Two digits, the space and the terminating zero.
  char two[4];
  for (uint8_t b : bytes) {
    std::snprintf(two, sizeof two, "%02X ", b);
    text += two;
  }
  return text;
}

}  // namespace

// Reads the text by fixed positions. " 1.23S1X" has major 1, stored as 0, the X flag 0x80, minor
// 23 (0x17) and suffix 1, which together make 0x1097.
uint16_t VersionWordOfText(const std::string& text) {
  constexpr size_t kTextLength = 8;
  std::string t = text;
  // Padding a short text with spaces makes every index up to t[7] readable; a longer text is cut.
  t.resize(kTextLength, ' ');
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // This may compute nonsense from characters that are no digits; the next line rejects those
  // before the value is used. The limit of 16 lets major less one fit its four bits.
  const int major = (t[0] == ' ' ? 0 : t[0] - '0') * 10 + (t[1] - '0');
  if ((t[0] != ' ' && !digit(t[0])) || !digit(t[1]) || t[2] != '.' || major < 1 || major > 16) return kNoVersion;
  constexpr int kNoMinor = 100;
  // A minor of "--" becomes 100, just above what two digits can give and still within seven bits.
  const bool noMinor = t[3] == '-' && t[4] == '-';
  if (!noMinor && (!digit(t[3]) || !digit(t[4]))) return kNoVersion;
  const int minor = noMinor ? kNoMinor : (t[3] - '0') * 10 + (t[4] - '0');
  // R gives 15, S1 to S9 give 1 to 9 and SA to SE give 10 to 14. Anything else, S0 included,
  // counts as no suffix and does not make the text invalid.
  int suffix = 0;
  if (t[5] == 'R') {
    suffix = 15;
  } else if (t[5] == 'S' && digit(t[6]) && t[6] != '0') {
    suffix = t[6] - '0';
  } else if (t[5] == 'S' && t[6] >= 'A' && t[6] <= 'E') {
    suffix = t[6] - 'A' + 10;
  }
  const int x = t[7] == 'X' ? 0x80 : 0;
  return static_cast<uint16_t>(suffix << 12 | (major - 1) << 8 | x | minor);
}

// Images, rules and version words are all in place before the threads start, which is why they are
// set here without lock_. Prepare comes before WriteVersionWords because it replaces whole images
// with patterns.
SerialConsoleDouble::SerialConsoleDouble(Options options) : options_(std::move(options)) {
  if (!options_.versionFile.empty()) versions_ = ReadVersionFile(options_.versionFile);
  script_.Prepare(options_.engine);
  // The PC's data writes land in the console's images, as an upload's do on a console.
  console_.AddRule([this](const Bytes& m) {
    // Messages to areas from AREA_EVENT up belong to the scripted dialogue and are not stored.
    if (OperationOf(m) != LINK_OP_DATA || AreaOf(m) >= AREA_EVENT) return;
    Bytes& image = console_.Image(AreaOf(m));
    const Bytes data = DataOf(m);
    const size_t at = static_cast<size_t>(AddressOf(m));
    // A write that would run past the image is dropped whole, not cut to fit.
    if (at + data.size() <= image.size()) std::copy(data.begin(), data.end(), image.begin() + static_cast<long>(at));
  });
  if (options_.echoSetup) {
    console_.AddRule([this](const Bytes& m) {
      const uint8_t op = OperationOf(m);
      const bool setup = AreaOf(m) == AREA_CONSOLE_SETUP || AreaOf(m) == AREA_CONSOLE_SETUP + AREA_SECOND_OFFSET;
      if (setup && (op == LINK_OP_DATA || op == LINK_OP_BIT)) console_.QueueWrite(AreaOf(m), AddressOf(m), DataOf(m), op);
    });
  }
  WriteVersionWords();
  if (pty_.PortPath().empty()) return;
  portPath_ = pty_.PortPath();
  if (!options_.link.empty()) {
    std::error_code error;
    // A link left by an earlier run would make create_symlink fail. The error of the removal
    // itself is not looked at, since the next call overwrites it.
    std::filesystem::remove(options_.link, error);
    std::filesystem::create_symlink(pty_.PortPath(), options_.link, error);
    if (error) {
      std::fprintf(stderr, "cannot link %s: %s\n", options_.link.c_str(), error.message().c_str());
      // With the link cleared the destructor leaves that path alone, as this object did not create
      // it; the empty port path tells the caller of the failure.
      options_.link.clear();
      portPath_.clear();
      return;
    }
    portPath_ = options_.link.string();
  }
  thread_.Start([this] { Run(); });
  if (options_.meters) meterThread_.Start([this] { StreamMeters(); });
}

SerialConsoleDouble::~SerialConsoleDouble() {
  // Both threads use the members of this object, so they must have ended before any member is
  // destroyed. The flag has to be set first, or the joins would wait forever.
  stop_ = true;
  thread_.Join(plat::kInfinite);
  meterThread_.Join(plat::kInfinite);
  std::error_code error;
  if (!options_.link.empty()) std::filesystem::remove(options_.link, error);
}

std::filesystem::path SerialConsoleDouble::FreeUsbSerialPath() {
  constexpr int kFirst = 900;   // far above what a machine has plugged in
  constexpr int kCount = 100;
  // Starting at a place taken from the process id makes runs side by side likely to try different
  // names: process 12345 begins at ttyUSB945 and wraps from 999 to 900. The name is not reserved.
  const int start = static_cast<int>(getpid() % kCount);
  for (int i = 0; i < kCount; ++i) {
    const std::filesystem::path path = "/dev/ttyUSB" + std::to_string(kFirst + (start + i) % kCount);
    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // taken.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return path;
  }
  // With all hundred names taken the path is empty, which as Options::link means that no link is
  // made.
  return {};
}

// Rewrites the words of all boards from versions_, so it can be repeated after a change. Once the
// threads run, the caller must hold lock_.
void SerialConsoleDouble::WriteVersionWords() {
  auto word = [this](const char* key) {
    const auto found = versions_.find(key);
    return found == versions_.end() ? kNoVersion : VersionWordOfText(found->second);
  };
  Bytes& console = console_.Image(AREA_CONSOLE_STATUS);
  for (size_t n = 0; n < std::size(kConsoleBoardKeys); ++n) {
    PutWord(console, static_cast<int>(STATUS_BOARD_RECORD_SIZE * n), word(kConsoleBoardKeys[n]));
    console[STATUS_BOARD_RECORD_SIZE * n + STATUS_BOARD_REPLY_FLAG] = kReplyFlag;
  }
  PutWord(console, CST_APPLICATION_VERSION, word(kConsoleAppKey));
  for (AreaCode area : kEngineStatusAreas) {
    Bytes& engine = console_.Image(area);
    for (size_t n = 0; n < std::size(kEngineBoards); ++n) {
      PutWord(engine, static_cast<int>(STATUS_BOARD_RECORD_SIZE * n), word(kEngineBoards[n].key));
      engine[STATUS_BOARD_RECORD_SIZE * n + STATUS_BOARD_REPLY_FLAG] = kReplyFlag;
      if (kEngineBoards[n].identity != 0) engine[EST_BOARD_IDS + n] = kEngineBoards[n].identity;
    }
    // Unit-type bytes of the ten input and six output slots: no unit in any.
    std::fill_n(engine.begin() + STATUS_SLOT_STATE, UNIT_SLOTS, UNIT_TYPE_NONE);
  }
}

void SerialConsoleDouble::SetConnectAnswer(uint8_t answer) {
  std::lock_guard lock(lock_);
  script_.connectAnswer = answer;
}

void SerialConsoleDouble::ReportVersion(const std::string& key, const std::string& text) {
  std::lock_guard lock(lock_);
  versions_[Upper(key)] = text;
  WriteVersionWords();
}

void SerialConsoleDouble::SetSceneRecords(std::vector<Bytes> records) {
  std::lock_guard lock(lock_);
  script_.records = std::move(records);
}

void SerialConsoleDouble::AddRule(std::function<void(ScriptedConsole&, const Bytes&)> rule) {
  std::lock_guard lock(lock_);
  rules_.push_back(std::move(rule));
}

Bytes SerialConsoleDouble::Image(AreaCode area) {
  std::lock_guard lock(lock_);
  return console_.Image(area);
}

void SerialConsoleDouble::SetImage(AreaCode area, Bytes image) {
  std::lock_guard lock(lock_);
  console_.SetImage(area, std::move(image));
}

std::vector<Bytes> SerialConsoleDouble::Received() const {
  std::lock_guard lock(lock_);
  return console_.Sent();
}

Bytes SerialConsoleDouble::LineFromPc() const {
  std::lock_guard lock(lock_);
  return fromPc_;
}

Bytes SerialConsoleDouble::LineToPc() const {
  std::lock_guard lock(lock_);
  return toPc_;
}

void SerialConsoleDouble::Run() {
  while (!stop_) {
    const size_t n = pty_.ReadSome(scanner_.FreeArea(), scanner_.FreeSpace(), kReadSliceMs);
    if (n == 0) continue;
    {
      std::lock_guard lock(lock_);
      // Recorded before the scan, which may already send answers: LineFromPc() then holds a
      // request before LineToPc() holds its reply.
      fromPc_.insert(fromPc_.end(), scanner_.FreeArea(), scanner_.FreeArea() + n);
    }
    scanner_.Scan(n, *this);
  }
}

// A frame every period, on the period's beat: a late frame does not push the later ones back.
void SerialConsoleDouble::StreamMeters() {
  uint32_t due = plat::TickCount();
  while (!stop_) {
    due += kMeterFramePeriodMs;
    const uint32_t now = plat::TickCount();
    // The signed difference stays right when the tick counter wraps: due 5 and now 0xFFFFFFFB give
    // 10 ms. If due has already passed, the beat restarts from now, so missed frames are not sent
    // in a burst.
    if (static_cast<int32_t>(due - now) > 0) plat::SleepMs(due - now);
    else due = now;
    if (silent_) continue;
    for (const MeterStream::Frame& f : meters_.NextFrames()) SendToPc(f.area, f.address, f.data);
  }
}

void SerialConsoleDouble::OnFrame(const uint8_t* afterStart, size_t n) {
  if (silent_) return;
  uint8_t message[iface::kMaxMessageBytes];
  // A broken frame gets no answer, as on the line.
  if (n != iface::ReadFrameLength(afterStart)) return;
  const size_t length = iface::UnpackFrame(message, afterStart, n, iface::FrameHead::Serial);
  if (length == 0) return;
  // Line-status frames are answered here and never reach console_, so Received() does not list
  // them.
  if (message[LINK_OFS_COUNT] == LINK_STATUS_COUNT) {
    Send({LINK_STATUS_COUNT, options_.engine ? LINK_STATUS_ENGINE : LINK_STATUS_CONSOLE});
    return;
  }
  // This must come before the copy, because the length of m is read from the message as it stands
  // after the removal.
  iface::RemoveSequenceNumber(message);
  const Bytes m(message, message + LinkTotalLength(message));
  // The rules read area, address and operation from the header without checking that it is there.
  if (m.size() < LINK_HEADER_SIZE) return;
  if (trace_) std::fprintf(stderr, "PC: %s\n", Hex(m).c_str());
  Answer(m);
}

void SerialConsoleDouble::Answer(const Bytes& message) {
  MeterStream::Request request{};
  // A meter request is noted for the meter thread and still goes on to the script and the rules
  // like any other message.
  if (options_.meters && meters_.Take(message, &request)) {
    std::fprintf(stderr, "meter request: area %d address %04X length %d\n", request.area, request.address, request.length);
  }
  std::deque<Bytes> answers;
  {
    std::lock_guard lock(lock_);
    console_.Take(message);
    // Rules run with lock_ held, and it is not recursive: a rule that called Image(), SendToPc()
    // or another locking method of this class would deadlock. It should use the console it is
    // given.
    for (const auto& rule : rules_) rule(console_, message);
    answers = console_.TakeQueued();
  }
  // Sent after lock_ is released, because Send takes it again to record the bytes.
  for (const Bytes& answer : answers) Send(answer);
}

void SerialConsoleDouble::SendToPc(AreaCode area, int address, const Bytes& data, uint8_t operation) {
  std::deque<Bytes> messages;
  {
    std::lock_guard lock(lock_);
    // Queued and taken out under one hold of the lock, so that Answer on the other thread cannot
    // pick up this message among its replies.
    console_.QueueWrite(area, address, data, operation);
    messages = console_.TakeQueued();
  }
  for (const Bytes& message : messages) Send(message);
}

void SerialConsoleDouble::Send(const Bytes& message) {
  uint8_t frame[iface::kMaxFrameBytes];
  const size_t n = iface::PackFrame(frame, message.data(), iface::FrameHead::Serial);
  Bytes bytes(frame, frame + n);
  // Held until the write is done, so frames of the two threads do not mix and toPc_ keeps the
  // order of the line. It also guards the noise generator.
  std::lock_guard sending(sendLock_);
  if (noisy_) {
    const auto burst = [this] {
      Bytes noise(1 + noise_() % kNoiseBurstMax);
      for (uint8_t& b : noise) b = static_cast<uint8_t>(noise_());
      return noise;
    };
    // Noise in the middle spoils the longer frames; a frame of up to 6 bytes just gets 1 to 24
    // random bytes in front.
    if (bytes.size() > kLineStatusFrameMax) {
      const Bytes inside = burst();
      bytes.insert(bytes.begin() + static_cast<long>(bytes.size() / 2), inside.begin(), inside.end());
    }
    const Bytes before = burst();
    bytes.insert(bytes.begin(), before.begin(), before.end());
  }
  {
    std::lock_guard lock(lock_);
    // lock_ is let go before the write, so a slow line does not hold up those who read images or
    // records.
    toPc_.insert(toPc_.end(), bytes.begin(), bytes.end());
  }
  pty_.Write(bytes);
}

}  // namespace testsupport
