// The start-up tells once, by name, of a folder it cannot write.
#include <fstream>

#include "tests/data/link_fixture.h"

namespace linktest {
namespace {

TEST_F(LinkTest, AnUnwritableDataFolderIsToldOnceAtStartUpByName) {
  std::ofstream(folder / "DATA") << "a file where the folder belongs";
  Start();
  ASSERT_EQ(endpoint.boxes.size(), 1u);
  EXPECT_NE(endpoint.boxes[0].find((folder / "DATA").string()), std::string::npos) << endpoint.boxes[0];
  EXPECT_EQ(endpoint.boxes[0].find(folder.Path().string() + "/\n"), std::string::npos) << "the program folder is writable";
}

TEST_F(LinkTest, AWritableProgramFolderStartsWithoutAMessage) {
  Start();
  EXPECT_TRUE(endpoint.boxes.empty());
}

}  // namespace
}  // namespace linktest
