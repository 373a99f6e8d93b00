// The names of the check kinds in the report line, by kind number.
#include "data/checks/data_check.h"

const char DataKindNames[kDataKindCount][kDataKindNameSize] = {
    "UNIT : ",        "PATCH : ",        "NAME : ",         "IN EQ : ",       "OUT EQ : ",
    "IN COMP : ",     "OUT COMP : ",     "IN GATE : ",      "IN CH : ",       "OUT CH : ",
    "GEQ : ",         "EFFECT : ",       "SCENE : ",        "SAMPLE : ",      "SETUP COM : ",
    "SETUP CNS : ",   "SETUP ENG : ",    "SCENE SLOW : ",   "SCENE QUICK : ", "SCENE NORMAL : ",
};
