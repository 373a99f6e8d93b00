// The bulk transfer of a file-transfer connection against a scripted console, through the real
// dispatcher, the event-399 dialogue and the program's data files.
#include "data/sync/system_data_bulk_transfer.h"

#include <cstring>
#include <map>
#include <set>

#include "data/records/block_trailer.h"
#include "data/records/library_layout.h"
#include "data/store/data_file_hooks.h"
#include "data/sync/event_numbers.h"
#include "data/sync/sync_states.h"
#include "files/backups/data_folder.h"
#include "files/backups/system_data_files.h"
#include "tests/data/sync_fixture.h"

namespace synctest {
namespace {

using testsupport::AddressOf;
using testsupport::AreaOf;
using testsupport::DataOf;
using testsupport::OperationOf;

// The scripted lists, chunks, requests and signals travel in this one area, so the address alone
// tells the kinds apart.
constexpr AreaCode kArea = AREA_TRANSFER;

// Adds bytes into a 16-bit sum that wraps. With skipFrom at 0 or above, the two bytes from there
// are left out: {1, 2, 3, 4} with skipFrom 1 gives 1 + 4 = 5.
uint16_t Sum(const uint8_t* bytes, int n, int skipFrom = -1) {
  uint16_t sum = 0;
  for (int i = 0; i < n; ++i) {
    if (skipFrom < 0 || (i != skipFrom && i != skipFrom + 1)) sum = uint16_t(sum + bytes[i]);
  }
  return sum;
}
// High byte first, the order of the words in the list records and chunks: 0x0102 becomes 01 02.
void Put(Bytes& out, uint16_t v) {
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}
// Reads a word as Put wrote it. The caller must make sure that at + 1 lies inside the data.
uint16_t Word(const Bytes& b, size_t at) { return uint16_t(b[at] << 8 | b[at + 1]); }

// The type number is also the address at which the PC asks for that list, so React looks the list
// up by address.
struct LibraryType {
  int type;
  size_t offset;   // entries in the library memory block
  int entries;
  int size;
  int first;
  size_t dataOffset;   // types 273-275: the data entries
  int dataSize;
};
// Types 273-275 and 276-278 walk the same entries: the first three list the checksum of the data
// behind an entry, the others its name and sum. The blocks abut, for example 88000 + 200 * 40 =
// 96000, which is a quick check when an offset or size changes.
constexpr LibraryType kTypes[] = {
    {273, 109200, 100, 21, 0, 195200, 2976}, {274, 111300, 100, 21, 0, 492800, 1280},
    {275, 113400, 100, 21, 0, 620800, 2560}, {276, 109200, 100, 21, 0, 0, 0},
    {277, 111300, 100, 21, 0, 0, 0},         {278, 113400, 100, 21, 0, 0, 0},
    {279, 88000, 200, 40, 1, 0, 0},          {280, 96000, 100, 45, 1, 0, 0},
    {281, 106300, 100, 29, 1, 0, 0},         {282, 100500, 100, 29, 1, 0, 0},
    {283, 103400, 100, 29, 1, 0, 0},         {284, 134800, 200, 233, 0, 0, 0},
    {285, 181400, 100, 138, 0, 0, 0},        {286, 115500, 200, 66, 1, 0, 0},
    {287, 128700, 100, 61, 1, 0, 0},
};

// Plays the console. Rules registered in SetUp react to what the PC sends by queueing answers and
// requests, and the vectors and maps below keep what arrived. A test prepares the lists, starts
// the transfer and then compares these records with the PC's own data.
class BulkTransferTest : public SyncTest {
 protected:
  void SetUp() override {
    // The data files are in place before the base fixture sets up, and TearDown takes them away
    // only after the base has finished with them.
    DataFileSlot::Set(&ProgramDataFiles());
    SyncTest::SetUp();
    store->m_bOffline = 0;
    store->m_bConnecting = 1;
    store->m_byDestId = LINK_ID_CONNECTING;
    store->m_nConnectAnswer = 1;   // a file-transfer connection
    view.progressOpen = true;
    console.AddRule([this](const Bytes& m) { React(m); });
  }
  void TearDown() override {
    SyncTest::TearDown();
    DataFileSlot::Set(nullptr);
  }
  // A bare pointer into memory the store owns, so it is good only while the store lives.
  uint8_t* Library() { return store->m_pLibMemory.get(); }

  // The console holds the show the PC holds: its lists, from the PC's own data.
  void ListsFromPc() {
    // A scene record takes 26 bytes: number 2, title 16, sum 2 and three section sums of 2 each.
    // AnswerList pages by this size, so a change here must be made there too.
    sceneList.clear();
    for (int n = 0; n < 1000; ++n) {
      const uint8_t* e = Library() + kSceneDirRecordSize * n;
      if (e[kSceneDirStatusAt] == kStatusEmpty) continue;
      Bytes r;
      Put(r, uint16_t(n));
      r.insert(r.end(), e, e + kTitleSize);
      // The file number is left out of the sum because it tells where this PC keeps the scene, not
      // what the scene holds.
      Put(r, Sum(e, kSceneDirRecordSize, kSceneDirFileNumberAt));
      // The directory keeps the section sums low byte first, while the list carries them high byte
      // first, hence the swap.
      for (int s = 0; s < 3; ++s) Put(r, uint16_t(e[kSceneDirSumsAt + 2 * s] | e[kSceneDirSumsAt + 1 + 2 * s] << 8));
      sceneList.push_back(r);
    }
    for (const LibraryType& t : kTypes) {
      auto& list = libraryLists[t.type];
      list.clear();
      // Lists whose first is 1 leave entry 0 out, and the numbers sent stay the true entry
      // numbers.
      for (int e = t.first; e < t.entries; ++e) {
        const uint8_t* entry = Library() + t.offset + size_t(t.size) * e;
        // Byte 20 is the status. An entry with 0 there is empty and gets no record, so the console
        // appears to lack it.
        if (entry[20] == 0) continue;
        Bytes r;
        Put(r, uint16_t(e));
        if (t.dataSize) {
          const uint8_t* data = Library() + t.dataOffset + size_t(t.dataSize) * e;
          // The checksum is taken from the last two bytes of the data entry, not computed anew,
          // which makes a record of 2 + 2 = 4 bytes.
          Put(r, uint16_t(data[t.dataSize - 2] << 8 | data[t.dataSize - 1]));
        } else {
          // Number 2, name 16 and sum 2 make the 20 bytes that AnswerList is told for types
          // 276-287.
          r.insert(r.end(), entry, entry + 16);
          Put(r, Sum(entry, t.size));
        }
        list.push_back(r);
      }
    }
  }

  // One page of a list per request, as the console answers them.
  void AnswerList(int address, uint8_t code, const std::vector<Bytes>& records, size_t recordSize, size_t perPage) {
    // The place reached is kept per address, so lists may be read in turns. Code 0 starts a list
    // again, and another code goes on from where the last page ended.
    size_t& next = cursor[address];
    if (code == 0) next = 0;
    Bytes answer;
    for (size_t k = 0; k < perPage && next < records.size(); ++k) {
      const Bytes& r = records[next++];
      answer.insert(answer.end(), r.begin(), r.end());
    }
    // The terminator, FFFF filled with zeros to a whole record, needs a free place on the page.
    // With 9 records and 9 per page the first answer is full, and the terminator comes alone in
    // the next one. An empty list is answered with the terminator at once.
    if (next >= records.size() && answer.size() / recordSize < perPage) {
      Put(answer, 0xFFFF);
      answer.resize(answer.size() + recordSize - 2, 0);
    }
    console.QueueWrite(kArea, address, answer, LINK_OP_ANSWER);
  }

  void RequestFromPc(int address, uint8_t code) { console.QueueWrite(kArea, address, {code, 0}, LINK_OP_REQUEST); }

  // The order of the branches matters: the addresses with a meaning of their own (260, 19 and 0)
  // are taken first, and other data of two bytes or more counts as a chunk.
  void React(const Bytes& m) {
    const AreaCode area = AreaOf(m);
    const int address = AddressOf(m);
    const Bytes data = DataOf(m);
    const uint8_t op = OperationOf(m);
    if (area == AREA_EVENT && op == LINK_OP_DATA && address == EVT_TRANSFER_CONTROL) {
      events399.push_back(data[0]);
      console.QueueEvent(EVT_TRANSFER_CONTROL, {0x00});   // the end of the dialogue
      return;
    }
    if (area != kArea) return;
    if (op == LINK_OP_REQUEST && address == 272) {
      AnswerList(address, data[0], sceneList, 26, 9);
    } else if (op == LINK_OP_REQUEST && address >= 273 && address <= 287) {
      // Checksum records of 4 bytes go 60 to a page and name records of 20 bytes go 12 to a page,
      // 240 bytes in both cases.
      AnswerList(address, data[0], libraryLists[address], address <= 275 ? 4 : 20, address <= 275 ? 60 : 12);
    } else if (op == LINK_OP_DATA && address == 260) {
      statuses.push_back(data[0]);
    } else if (op == LINK_OP_DATA && address == 19) {
      endSignals.push_back(data[0]);
    } else if (op == LINK_OP_DATA && address == 0) {
      // A scene header is acknowledged by asking for what comes next with code 3. Without this
      // request the upload would stand still.
      headers.push_back(data);
      RequestFromPc(0, 3);
    } else if (op == LINK_OP_DATA && data.size() >= 2) {
      const uint16_t index = Word(data, 0);
      // This creates the map entry even when nothing but an end marker arrives, so a missing key
      // means that no message with two bytes or more came to this address.
      Bytes& item = received[address];
      if (index == 0xFFFF) {
        // An address is noted at its first end marker, so order shows finished items and not those
        // merely begun.
        if (std::find(order.begin(), order.end(), address) == order.end()) order.push_back(address);
      } else {
        // Chunks are joined as they arrive and the index is not compared. A wrong order shows up
        // when a test compares the whole image.
        item.insert(item.end(), data.begin() + 2, data.end());
      }
      // Inside the system areas the next chunk is asked for with code 1, for libraries and scenes
      // with code 3.
      RequestFromPc(address, address >= 768 && address <= 781 ? 1 : 3);
    } else if (op == LINK_OP_ANSWER || op == LINK_OP_REQUEST) {
      OnPcRequest(address, data);
    }
  }

  // Download side: the PC asks for the sample names.
  void OnPcRequest(int address, const Bytes& data) {
    // The PC's list answers also end up here, since React passes on answers as well as requests.
    // They have other addresses and are ignored.
    if (address != 780 && address != 781) return;
    const Bytes& names = samples[address];
    int& chunk = sampleChunk[address];
    // Code 0 starts the names again from chunk 0. After the last full chunk of 128 bytes, the
    // eighth for 1024 bytes, the bare end marker follows.
    if (data[0] == 0) chunk = 0;
    const int chunks = int(names.size() / 128);
    Bytes answer;
    if (chunk < chunks) {
      Put(answer, uint16_t(chunk));
      answer.insert(answer.end(), names.begin() + 128 * chunk, names.begin() + 128 * (chunk + 1));
      ++chunk;
    } else {
      Put(answer, 0xFFFF);
    }
    console.QueueWrite(kArea, address, answer, LINK_OP_ANSWER);
  }

  // The console starts the upload with its answer to event 399.
  void RunUpload() {
    // The state must be set before the event arrives, since 0x40 is meant as the answer to a
    // dialogue already under way.
    store->m_nSyncState = SYNC_UPLOAD_DIALOGUE;
    console.QueueEvent(EVT_TRANSFER_CONTROL, {0x40});
    Deliver();
  }

  // Gives the areas in the order of their end markers, leaving scenes and libraries out.
  std::vector<int> SystemAreasReceived() const {
    std::vector<int> areas;
    for (int a : order) {
      if (a >= 768 && a <= 781) areas.push_back(a);
    }
    return areas;
  }

  // Writes a scene file and points the directory slot at it, as a stored scene has it. The file
  // number is returned so that a test can read or delete the file.
  int StoreScene(int slot, uint8_t pattern) {
    CDataFiles& files = *CurrentDataFiles();
    Bytes scene(SCENE_IMAGE_SIZE);
    for (size_t i = 0; i < scene.size(); ++i) scene[i] = uint8_t(pattern + i * 3);
    const int number = files.AllocSceneFileNumber();
    EXPECT_EQ(files.WriteDataFile(scene.data(), scene.size(), SceneFileName(number)), 1);
    uint8_t* e = files.SceneDirectoryRecord(slot);
    // Blanks the whole record, its status and file number included, so those must be set
    // afterwards. The section sums stay blanks and do not match the scene.
    std::memset(e, ' ', kSceneDirRecordSize);
    e[kSceneDirStatusAt] = kStatusStored;
    // Low byte first: file 300 is kept as 2C 01.
    e[kSceneDirFileNumberAt] = uint8_t(number);
    e[kSceneDirFileNumberAt + 1] = uint8_t(number >> 8);
    return number;
  }

  // What the console claims to hold. Changing a list after ListsFromPc is how a test makes the two
  // sides differ.
  std::vector<Bytes> sceneList;
  std::map<int, std::vector<Bytes>> libraryLists;
  std::map<int, size_t> cursor;
  std::vector<uint8_t> events399, statuses, endSignals;
  std::vector<Bytes> headers;
  std::map<int, Bytes> received;
  // Addresses in the order they were finished, each one once.
  std::vector<int> order;
  std::map<int, Bytes> samples;
  std::map<int, int> sampleChunk;
};

// Equal lists must still bring the twelve system areas. An order of length 12 shows that no scene
// or library was finished besides them.
TEST_F(BulkTransferTest, UploadWithEveryListEqualSendsTheSystemAreasAndNoItem) {
  ListsFromPc();
  RunUpload();
  EXPECT_EQ(SystemAreasReceived(), (std::vector<int>{768, 769, 771, 773, 774, 775, 776, 777, 778, 779, 780, 781}));
  EXPECT_EQ(order.size(), 12u) << ::testing::PrintToString(order);
  EXPECT_TRUE(headers.empty());
  // The PC sends event 399 a single time, with data 0, when it is done.
  EXPECT_EQ(events399, (std::vector<uint8_t>{0}));
  EXPECT_EQ(store->m_nTransferResult, TRANSFER_COMPLETED);
  EXPECT_EQ(received[779], Bytes(store->m_abyScene, store->m_abyScene + SCENE_IMAGE_SIZE));
  EXPECT_EQ(received[774].size(), size_t(TC_EVENT_IMAGE_SIZE));
  const auto progress = console.EventsSent(EVT_SETUP_PROGRESS);
  EXPECT_NE(std::find(progress.begin(), progress.end(), Bytes{100}), progress.end());
}

TEST_F(BulkTransferTest, UploadSendsWhatDiffersFromTheConsole) {
  // With this byte set, area 770 goes out in place of 769. The other eleven areas stay as in the
  // test above.
  store->m_abyConsoleSetup[0][130] = 1;
  const int file = StoreScene(12, 0x21);
  ListsFromPc();
  // Scene 12 is taken out of the console's list after the lists were copied, so the PC finds it
  // stored here and missing there.
  sceneList.erase(std::remove_if(sceneList.begin(), sceneList.end(), [](const Bytes& r) { return Word(r, 0) == 12; }),
                  sceneList.end());
  // Changed after the lists were made, so entry 5 is on the PC only. One differing entry is enough
  // to send the whole library.
  uint8_t* eq = Library() + kInputEqRegion.offset + kInputEqRegion.recordSize * 5;
  eq[20] = 1;   // a stored input EQ the console lacks
  RunUpload();

  EXPECT_EQ(SystemAreasReceived(), (std::vector<int>{768, 770, 771, 773, 774, 775, 776, 777, 778, 779, 780, 781}));
  ASSERT_EQ(headers.size(), 1u);
  // The header starts with the scene number, and the scene's chunks follow at 4096 plus that
  // number.
  EXPECT_EQ(Word(headers[0], 0), 12);
  Bytes scene(SCENE_IMAGE_SIZE);
  ASSERT_EQ(CurrentDataFiles()->ReadDataFile(scene.data(), scene.size(), SceneFileName(file)), 1);
  EXPECT_EQ(received[4096 + 12], scene);
  // The whole input EQ library goes, in 63 chunks.
  ASSERT_TRUE(received.count(4));
  const uint8_t* eqs = Library() + kInputEqRegion.offset;
  // The comparison covers the exact length, so the last chunk must stop at the end of the library
  // and not be padded.
  EXPECT_EQ(received[4], Bytes(eqs, eqs + 200 * kInputEqRegion.recordSize));
  EXPECT_EQ(order.back(), 4);
  EXPECT_EQ(events399, (std::vector<uint8_t>{0}));
  EXPECT_EQ(store->m_nTransferResult, TRANSFER_COMPLETED);
}

TEST_F(BulkTransferTest, UploadOfAStoredSceneWhoseFileIsGoneReportsAnError) {
  const int file = StoreScene(12, 0x21);
  // The directory still calls the scene stored, so the PC sends its header and finds the file gone
  // only when the chunks are due.
  DeleteDataFile(store->m_szAppDir, SceneFileName(file));
  ListsFromPc();
  sceneList.erase(std::remove_if(sceneList.begin(), sceneList.end(), [](const Bytes& r) { return Word(r, 0) == 12; }),
                  sceneList.end());
  RunUpload();
  EXPECT_EQ(headers.size(), 1u);
  // Not even an end marker may come, or the console would take the scene for complete. Status 2
  // tells it of the failure instead.
  EXPECT_FALSE(received.count(4096 + 12));
  EXPECT_EQ(statuses, (std::vector<uint8_t>{2}));
}

// SetUp already runs the sample-name stage to its end, so a test starts at the point where the
// console sends headers, scenes and libraries.
class BulkDownloadTest : public BulkTransferTest {
 protected:
  void SetUp() override {
    BulkTransferTest::SetUp();
    for (int address : {780, 781}) {
      Bytes names(address == 780 ? 1024 : 2048);
      // The two texts start one letter apart: 780 is a multiple of 26 and begins with A, 781
      // begins with B. Names put into the wrong array would be noticed.
      for (size_t i = 0; i < names.size(); ++i) names[i] = uint8_t('A' + (i + address) % 26);
      samples[address] = names;
    }
    store->m_nSyncState = SYNC_BULK_DOWNLOAD;
    StartSampleNameDownload(*store, kArea);
    Deliver();
  }
  void Send(int address, Bytes data) {
    console.QueueWrite(kArea, address, data);
    Deliver();
  }
  // Index first, then n bytes, so a full chunk is 130 bytes of data. Tests pass a smaller n to
  // make a short one.
  Bytes Chunk(uint16_t index, const uint8_t* bytes, size_t n) {
    Bytes c;
    Put(c, index);
    c.insert(c.end(), bytes, bytes + n);
    return c;
  }
  // Number high byte first, name from byte 2, status at byte 50 and blanks elsewhere. The size
  // must stay above 50, since the status is written without a check.
  static Bytes Header(int number, uint8_t status, size_t size = 73) {
    Bytes r(size, ' ');
    r[0] = uint8_t(number >> 8);
    r[1] = uint8_t(number);
    std::memcpy(r.data() + 2, "FROM CONSOLE", 12);
    r[50] = status;
    return r;
  }
};

TEST_F(BulkDownloadTest, SampleNamesComeFirstThenTheEndSignal) {
  EXPECT_EQ(Bytes(store->m_abySampleShortNames, store->m_abySampleShortNames + 1024), samples[780]);
  EXPECT_EQ(Bytes(store->m_abySampleLongNames, store->m_abySampleLongNames + 2048), samples[781]);
  // The end signal is sent once, and only after both name tables have come in.
  EXPECT_EQ(endSignals, (std::vector<uint8_t>{0}));
  EXPECT_TRUE(statuses.empty());
}

TEST_F(BulkDownloadTest, AReceivedSceneIsStoredWithItsSectionSums) {
  Bytes scene(SCENE_IMAGE_SIZE);
  for (size_t i = 0; i < scene.size(); ++i) scene[i] = uint8_t(i * 7 + 3);
  // Must follow the filling loop, because it writes the sums into the image. They are what the
  // directory entry is compared with below.
  RefreshTrailerChecksums(scene.data(), TrailerKind::Scene, ChecksumOrder::HighFirst);
  Send(0, Header(20, 1));
  // 160 chunks of 128 bytes make the 20480 bytes of a scene. The bare end marker is sent only
  // after the last of them.
  for (uint16_t c = 0; c < 160; ++c) Send(4096 + 20, Chunk(c, scene.data() + 128 * c, 128));
  Send(4096 + 20, {0xFF, 0xFF});
  ASSERT_TRUE(statuses.empty());

  const uint8_t* entry = Library() + kSceneDirRecordSize * 20;
  EXPECT_EQ(entry[20], 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry), 12), "FROM CONSOLE");
  // Places of the three section sums in the image, high byte first there. The directory keeps them
  // from byte 82, low byte first, so the two are read differently.
  const int sums[] = {2686, 10046, 20478};
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(entry[82 + 2 * s] | entry[83 + 2 * s] << 8, Word(scene, size_t(sums[s]))) << s;
  }
  Bytes stored(SCENE_IMAGE_SIZE);
  ASSERT_EQ(CurrentDataFiles()->ReadDataFile(stored.data(), stored.size(), SceneFileName(entry[60] | entry[61] << 8)), 1);
  EXPECT_EQ(stored, scene);
  // The console ends the transfer: the view closes its progress.
  Send(19, {0});
  EXPECT_EQ(store->m_nTransferResult, TRANSFER_COMPLETED);
  EXPECT_EQ(PostedOrSent(WMU_SETUP_PROGRESS).back(), 255);
}

TEST_F(BulkDownloadTest, WhatDoesNotFitTheProtocolGetsStatusTwoAndIsNotStored) {
  // Taken before the refused messages, to show at the end that none of them changed the library
  // memory.
  const Bytes before(Library(), Library() + LIBRARY_MEMORY_SIZE);
  const Bytes scene(128, 0x11);
  struct Case {
    const char* name;
    std::function<void()> send;
  };
  // The cases run one after another on the same store, so a refusal must also leave the PC ready
  // to judge the next case.
  const Case cases[] = {
      {"header of 72 bytes", [&] { Send(0, Header(20, 1, 72)); }},
      {"header numbered 1000", [&] { Send(0, Header(1000, 1)); }},
      {"chunk out of order", [&] {
         Send(0, Header(21, 1));
         Send(4096 + 21, Chunk(1, scene.data(), 128));
       }},
      {"short scene chunk", [&] {
         Send(0, Header(22, 1));
         Send(4096 + 22, Chunk(0, scene.data(), 100));
       }},
      {"early end marker", [&] {
         Send(0, Header(23, 1));
         Send(4096 + 23, Chunk(0, scene.data(), 128));
         Send(4096 + 23, {0xFF, 0xFF});
       }},
      {"data entry 100", [&] { Send(8192 + 100, Chunk(0, scene.data(), 128)); }},
      {"short library chunk", [&] { Send(4, Chunk(0, scene.data(), 100)); }},
      {"short library data chunk", [&] { Send(12288 + 5, Chunk(0, scene.data(), 127)); }},
      {"short system-area chunk", [&] {
         // System areas reach the PC as answers to its own requests, so this chunk is queued as an
         // answer and not as data.
         console.QueueWrite(kArea, 780, Chunk(0, scene.data(), 100), LINK_OP_ANSWER);
         Deliver();
       }},
      {"library end marker too late", [&] {
         Send(4, Chunk(0, scene.data(), 128));
         Send(4, {0xFF, 0xFF});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    statuses.clear();
    c.send();
    // Exactly one status 2 is expected, also where a case sends several messages: the good ones
    // before the faulty one bring no status.
    EXPECT_EQ(statuses, (std::vector<uint8_t>{2}));
  }
  EXPECT_EQ(Bytes(Library(), Library() + LIBRARY_MEMORY_SIZE), before);
  // The console gives up with status 2.
  Send(260, {2});
  EXPECT_EQ(store->m_nTransferResult, TRANSFER_ABORTED);
}

TEST_F(BulkDownloadTest, TheConsoleReadsThePcListsPageByPage) {
  for (int slot = 10; slot < 19; ++slot) StoreScene(slot, uint8_t(slot));   // 9 + the 10 built-in scenes
  std::vector<Bytes> answers;
  // This rule is added to the one from SetUp, and keeps the pages that the PC answers.
  console.AddRule([&](const Bytes& m) {
    if (OperationOf(m) == LINK_OP_ANSWER && AddressOf(m) == 272) answers.push_back(DataOf(m));
  });
  // The request with code 2 must not move the place in the list either: the code 1 after it goes
  // on with scene 18.
  for (uint8_t code : {0, 1, 2, 1}) {   // code 2 gets no answer
    console.QueueWrite(kArea, 272, {code}, LINK_OP_REQUEST);
    Deliver();
  }
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0].size(), 9u * 26);
  EXPECT_EQ(Word(answers[0], 0), 0);
  EXPECT_EQ(Word(answers[1], 0), 9);
  EXPECT_EQ(answers[1].size(), 9u * 26);   // scenes 9-17: a full answer, no room for the terminator
  EXPECT_EQ(answers[2].size(), 2u * 26);   // scene 18 and the terminator
  EXPECT_EQ(Word(answers[2], 26), 0xFFFF);
}

}  // namespace
}  // namespace synctest
