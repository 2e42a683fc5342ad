#include "model/audiovolsettingdata.h"

IMPLEMENT_SERIAL(CAudioVolSettingData, CObject, 1)

const ModuleParam CAudioVolSettingData::kParams[] = {ZB_VOLUME_PARAMS(ZB_PARAM_ROW)};

const ModuleShape CAudioVolSettingData::kShape = {25, 1600, 11, kParams, kParamCount, nullptr, 0, nullptr, 0};
