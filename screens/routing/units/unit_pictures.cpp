/*
 * Reduces a unit type to a bare picture column, to which a caller can add a row; the side counts
 * only for types without a case, so type 4 gives column 4 on either side.
 */
#include "screens/routing/units/unit_pictures.h"

#include "data/io/unit_types.h"

int UnitPictureKind(int type, int isOutput) {
  switch (type) {
    case 0:
    case 1:
    case 2: return UNIT_PICTURE_ANALOG_IN;
    case UNIT_RXZ3_IN_LOW: return UNIT_PICTURE_DIGITAL_IN_LOW;
    case UNIT_RXZ3_IN_HIGH: return UNIT_PICTURE_DIGITAL_IN_HIGH;
    case 3:
    case 4: return UNIT_PICTURE_ANALOG_OUT;
    case UNIT_RXZ3_OUT_LOW: return UNIT_PICTURE_DIGITAL_OUT_LOW;
    case UNIT_RXZ3_OUT_HIGH: return UNIT_PICTURE_DIGITAL_OUT_HIGH;
    default: return isOutput ? UNIT_PICTURE_NO_OUTPUT : UNIT_PICTURE_NO_INPUT;
  }
}
