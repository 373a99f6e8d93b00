// The byte ranges of the compressor block (by type) and of the gate block.
#include "data/checks/parameter_groups.h"

namespace {
using R = FieldRule;
}

const ByteRange CompBlockRanges[kCompRangeSets][kDynamicsBlockSize] = {
    // types 0-1
    {{R::U8, 0, 255}, {R::Low7, 4, 124}, {R::U8, 0, 5}, {R::U8, 0, 36},
     {R::S8, -54, 0}, {R::U8, 0, 120}, {R::U8, 0, 159}, {R::U8, 0, 15}},
    // types 2-3
    {{R::U8, 0, 255}, {R::Low7, 4, 124}, {R::U8, 0, 89}, {R::S8, -36, 0},
     {R::S8, -54, 0}, {R::U8, 0, 120}, {R::U8, 0, 159}, {R::U8, 0, 14}},
};

const ByteRange GateBlockRanges[kDynamicsBlockSize] = {
    {R::U8, 0, 255}, {R::Low7, 4, 124}, {R::Low7, 4, 124}, {R::S8, -70, 0},
    {R::S8, -54, 0}, {R::U8, 0, 120},   {R::U8, 0, 159},   {R::U8, 0, 215},
};
