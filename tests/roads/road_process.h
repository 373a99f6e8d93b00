#pragma once
// Roads taken each in a process of its own, forked from a test process that has opened no
// window: the child starts with every program-wide static as a new program has it.
#include "tests/roads/roads.h"

RoadOutcome TakeRoadInOwnProcess(const Road& road);
PageSurvey SurveyInOwnProcess(int function, int page);
