#include "model/audiomicdata.h"

IMPLEMENT_SERIAL(CAudioMICData, CObject, 1)

const ModuleParam CAudioMICData::kParams[] = {ZB_MIC_PARAMS(ZB_PARAM_ROW)};

namespace {
constexpr BandSetShape kMicEQ = {2, 22, TRUE, 15, 5, 9};
}

const ModuleShape CAudioMICData::kShape = {3, 221, 115, kParams, kParamCount, nullptr, 0, &kMicEQ, 1};

CAudioMICData::CAudioMICData() : CAudioEQModule(kShape) {}

void CAudioMICData::CopyFrom(const CAudioMICData* other) {
  for (int p = 0; p < kParamCount; ++p)
    if (p != kMicLink) m_nParam[p] = other->m_nParam[p];
  GetEQ().CopyFrom(other->GetEQ());
}
