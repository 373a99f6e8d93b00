/*
 * Runs a road or a page survey in a forked child and brings the result back as text over a pipe.
 * Both entry points hand RunInChild a function that does the work and turns its result into
 * records; the parent reads these to the end, collects the child's exit status and rebuilds the
 * result. Nothing else the child changes in its memory reaches the parent.
 */
#include "tests/roads/road_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>

namespace {

// A road that has not ended by then hangs.
constexpr unsigned kRoadSeconds = 60;

// The child's answer: one record a line, the record's kind first.
//   D <kind> <count> <left> <top> <right> <bottom>   a difference, then its lines as
//   L <line>
//   F <text>                                         the road could not be taken
//   S <scroll bars> <popup tabs>...                  a survey
std::string RunInChild(const std::function<std::string()>& work, std::string& failure) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    failure = "no pipe";
    return {};
  }
  // Output still buffered at the fork would be copied into the child and could be written twice.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    alarm(kRoadSeconds);
    const std::string answer = work();
    // A pipe may take only part of a long answer, so the rest is offered again from where it
    // stopped.
    for (size_t done = 0; done < answer.size();) {
      const ssize_t n = write(pipeEnds[1], answer.data() + done, answer.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    close(pipeEnds[1]);
    // Leaves without the exit handlers and static destructors inherited from the parent.
    _exit(0);
  }
  // While the parent holds a write end, its read below would never see the end of the answer.
  close(pipeEnds[1]);
  if (child < 0) {
    close(pipeEnds[0]);
    failure = "no fork";
    return {};
  }
  std::string answer;
  char buffer[65536];
  // Reads before waiting: a child blocked on a full pipe could not end.
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) failure = "the road's process ended on signal " + std::to_string(WTERMSIG(status));
  else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failure = "the road's process failed";
  return answer;
}

std::string Encode(const RoadOutcome& outcome) {
  std::ostringstream out;
  for (const Difference& d : outcome.differences) {
    out << "D " << static_cast<int>(d.kind) << ' ' << d.count << ' ' << d.box.left << ' ' << d.box.top << ' '
        << d.box.right << ' ' << d.box.bottom << '\n';
    for (const std::string& line : d.lines) out << "L " << line << '\n';
  }
  if (!outcome.failure.empty()) out << "F " << outcome.failure << '\n';
  return out.str();
}

RoadOutcome Decode(const std::string& answer) {
  RoadOutcome outcome;
  std::istringstream in(answer);
  for (std::string line; std::getline(in, line);) {
    if (line.size() < 2) continue;
    const std::string rest = line.substr(2);
    if (line[0] == 'D') {
      // "D 1 2 1 1 4 3" gives Pixels, count 2 and the box 1,1,4,3.
      std::istringstream fields(rest);
      int kind = 0;
      Difference d{DiffKind::Tree};
      fields >> kind >> d.count >> d.box.left >> d.box.top >> d.box.right >> d.box.bottom;
      d.kind = static_cast<DiffKind>(kind);
      outcome.differences.push_back(d);
    } else if (line[0] == 'L' && !outcome.differences.empty()) {
      outcome.differences.back().lines.push_back(rest);
    } else if (line[0] == 'F') {
      outcome.failure = rest;
    }
  }
  return outcome;
}

}  // namespace

RoadOutcome TakeRoadInOwnProcess(const Road& road) {
  std::string failure;
  RoadOutcome outcome = Decode(RunInChild([&] { return Encode(TakeRoad(road)); }, failure));
  // A failure of the process replaces one the child reported; differences already decoded stay.
  if (!failure.empty()) outcome.failure = failure;
  return outcome;
}

PageSurvey SurveyInOwnProcess(int function, int page) {
  std::string failure;
  const std::string answer = RunInChild(
      [&] {
        const PageSurvey survey = SurveyPage(function, page);
        std::ostringstream out;
        out << "S " << survey.scrollBars;
        for (int tabs : survey.popupTabs) out << ' ' << tabs;
        return out.str();
      },
      failure);
  PageSurvey survey;
  // "S 2 0 3" gives two scroll bars and the tab counts 0 and 3.
  std::istringstream in(answer.size() > 2 ? answer.substr(2) : std::string());
  in >> survey.scrollBars;
  // Zeros are kept, since RoadsOf matches each count to its popup mode by position.
  for (int tabs; in >> tabs;) survey.popupTabs.push_back(tabs);
  return survey;
}
