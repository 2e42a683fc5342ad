/*
 * Holds the tables that give meaning to the index words the box stores (frequency, Q, slope,
 * dynamics steps, ratio, reverb time), the default band frequencies, compiled-in connection
 * settings and text tables, and the conversions between plot pixels and frequency or gain. The
 * plot spans three decades from 20 Hz across its width and 36 dB down its height. FreqToX and
 * GridX share one logarithm helper, so a point drawn from a grid index and one drawn from the same
 * raw frequency land on the same x. XToFreq and YToGain are the inverses used by drags.
 */
#include "model/datadefine.h"

#include <algorithm>
#include <cmath>

// 1000 × 2^((i − 204) / 36) to three significant digits; 81..84 are the box's whole numbers.
const float g_FreqTable[g_FreqCount] = {
    19.7f,    20.1f,    20.5f,    20.9f,    21.3f,    21.7f,    22.1f,    22.5f,    23.0f,    23.4f,
    23.9f,    24.3f,    24.8f,    25.3f,    25.8f,    26.3f,    26.8f,    27.3f,    27.8f,    28.4f,
    28.9f,    29.5f,    30.1f,    30.7f,    31.3f,    31.9f,    32.5f,    33.1f,    33.8f,    34.4f,
    35.1f,    35.8f,    36.5f,    37.2f,    37.9f,    38.6f,    39.4f,    40.1f,    40.9f,    41.7f,
    42.5f,    43.4f,    44.2f,    45.1f,    45.9f,    46.8f,    47.7f,    48.7f,    49.6f,    50.6f,
    51.6f,    52.6f,    53.6f,    54.6f,    55.7f,    56.8f,    57.9f,    59.0f,    60.1f,    61.3f,
    62.5f,    63.7f,    65.0f,    66.2f,    67.5f,    68.8f,    70.2f,    71.5f,    72.9f,    74.3f,
    75.8f,    77.2f,    78.7f,    80.3f,    81.8f,    83.4f,    85.0f,    86.7f,    88.4f,    90.1f,
    91.9f,    94.0f,    95.0f,    97.0f,    99.0f,    101.0f,   103.0f,   105.0f,   107.0f,   109.0f,
    111.0f,   114.0f,   116.0f,   118.0f,   120.0f,   123.0f,   125.0f,   127.0f,   130.0f,   132.0f,
    135.0f,   138.0f,   140.0f,   143.0f,   146.0f,   149.0f,   152.0f,   154.0f,   157.0f,   161.0f,
    164.0f,   167.0f,   170.0f,   173.0f,   177.0f,   180.0f,   184.0f,   187.0f,   191.0f,   195.0f,
    198.0f,   202.0f,   206.0f,   210.0f,   214.0f,   218.0f,   223.0f,   227.0f,   231.0f,   236.0f,
    241.0f,   245.0f,   250.0f,   255.0f,   260.0f,   265.0f,   270.0f,   275.0f,   281.0f,   286.0f,
    292.0f,   297.0f,   303.0f,   309.0f,   315.0f,   321.0f,   327.0f,   334.0f,   340.0f,   347.0f,
    354.0f,   360.0f,   367.0f,   375.0f,   382.0f,   389.0f,   397.0f,   405.0f,   412.0f,   420.0f,
    429.0f,   437.0f,   445.0f,   454.0f,   463.0f,   472.0f,   481.0f,   490.0f,   500.0f,   510.0f,
    520.0f,   530.0f,   540.0f,   551.0f,   561.0f,   572.0f,   583.0f,   595.0f,   606.0f,   618.0f,
    630.0f,   642.0f,   655.0f,   667.0f,   680.0f,   694.0f,   707.0f,   721.0f,   735.0f,   749.0f,
    764.0f,   779.0f,   794.0f,   809.0f,   825.0f,   841.0f,   857.0f,   874.0f,   891.0f,   908.0f,
    926.0f,   944.0f,   962.0f,   981.0f,   1000.0f,  1020.0f,  1040.0f,  1060.0f,  1080.0f,  1100.0f,
    1120.0f,  1140.0f,  1170.0f,  1190.0f,  1210.0f,  1240.0f,  1260.0f,  1280.0f,  1310.0f,  1330.0f,
    1360.0f,  1390.0f,  1410.0f,  1440.0f,  1470.0f,  1500.0f,  1530.0f,  1560.0f,  1590.0f,  1620.0f,
    1650.0f,  1680.0f,  1710.0f,  1750.0f,  1780.0f,  1820.0f,  1850.0f,  1890.0f,  1920.0f,  1960.0f,
    2000.0f,  2040.0f,  2080.0f,  2120.0f,  2160.0f,  2200.0f,  2240.0f,  2290.0f,  2330.0f,  2380.0f,
    2420.0f,  2470.0f,  2520.0f,  2570.0f,  2620.0f,  2670.0f,  2720.0f,  2770.0f,  2830.0f,  2880.0f,
    2940.0f,  3000.0f,  3050.0f,  3110.0f,  3170.0f,  3240.0f,  3300.0f,  3360.0f,  3430.0f,  3500.0f,
    3560.0f,  3630.0f,  3700.0f,  3780.0f,  3850.0f,  3920.0f,  4000.0f,  4080.0f,  4160.0f,  4240.0f,
    4320.0f,  4400.0f,  4490.0f,  4580.0f,  4670.0f,  4760.0f,  4850.0f,  4940.0f,  5040.0f,  5140.0f,
    5240.0f,  5340.0f,  5440.0f,  5550.0f,  5660.0f,  5770.0f,  5880.0f,  5990.0f,  6110.0f,  6230.0f,
    6350.0f,  6470.0f,  6600.0f,  6730.0f,  6860.0f,  6990.0f,  7130.0f,  7270.0f,  7410.0f,  7550.0f,
    7700.0f,  7850.0f,  8000.0f,  8160.0f,  8310.0f,  8480.0f,  8640.0f,  8810.0f,  8980.0f,  9150.0f,
    9330.0f,  9510.0f,  9700.0f,  9890.0f,  10100.0f, 10300.0f, 10500.0f, 10700.0f, 10900.0f, 11100.0f,
    11300.0f, 11500.0f, 11800.0f, 12000.0f, 12200.0f, 12500.0f, 12700.0f, 12900.0f, 13200.0f, 13500.0f,
    13700.0f, 14000.0f, 14300.0f, 14500.0f, 14800.0f, 15100.0f, 15400.0f, 15700.0f, 16000.0f, 16300.0f,
    16600.0f, 17000.0f, 17300.0f, 17600.0f, 18000.0f, 18300.0f, 18700.0f, 19000.0f, 19400.0f, 19800.0f,
    20200.0f};

// 2^((i − 16) / 12), rounded coarser as Q grows.
const float g_QTable[kQCount] = {
    0.40f, 0.42f, 0.45f, 0.47f, 0.50f, 0.53f,  0.56f,  0.59f,  0.63f,  0.67f, 0.71f, 0.75f, 0.79f,
    0.84f, 0.89f, 0.94f, 1.00f, 1.06f, 1.12f,  1.19f,  1.26f,  1.3f,   1.4f,  1.5f,  1.6f,  1.7f,
    1.8f,  1.9f,  2.0f,  2.1f,  2.2f,  2.4f,   2.5f,   2.7f,   2.8f,   3.0f,  3.2f,  3.4f,  3.6f,
    3.8f,  4.0f,  4.2f,  4.5f,  4.8f,  5.0f,   5.3f,   5.7f,   6.0f,   6.3f,  6.7f,  7.1f,  7.6f,
    8.0f,  8.5f,  9.0f,  9.5f,  10.1f, 10.7f,  11.3f,  12.0f,  12.7f,  13.5f, 14.0f, 15.0f, 16.0f,
    17.0f, 18.0f, 19.0f, 20.0f, 21.0f, 23.0f,  24.0f,  25.0f,  27.0f,  29.0f, 30.0f, 32.0f, 34.0f,
    36.0f, 38.0f, 40.0f, 43.0f, 45.0f, 48.0f,  51.0f,  54.0f,  57.0f,  60.0f, 64.0f, 68.0f, 72.0f,
    76.0f, 81.0f, 85.0f, 91.0f, 96.0f, 102.0f, 108.0f, 114.0f, 121.0f, 128.0f};

// Its 29 entries match the first 29 of g_QTable, so slope index and Q index n give the same number
// for n up to 28.
const float g_SlopeTable[kSlopeCount] = {
    0.40f, 0.42f, 0.45f, 0.47f, 0.50f, 0.53f, 0.56f, 0.59f, 0.63f, 0.67f, 0.71f, 0.75f, 0.79f, 0.84f, 0.89f,
    0.94f, 1.00f, 1.06f, 1.12f, 1.19f, 1.26f, 1.3f,  1.4f,  1.5f,  1.6f,  1.7f,  1.8f,  1.9f,  2.0f,
};

// Indexed by a step word; kAttackRange in the header takes its top from this length (0..19), so
// changing the entry count changes which words files and the box may hold.
const float g_AttackTable[20] = {0.5f,  0.7f,  1.0f,  1.4f,  2.0f,  2.8f,  4.0f,   5.7f,   8.0f,   11.0f,
                                 16.0f, 23.0f, 32.0f, 45.0f, 64.0f, 90.0f, 100.0f, 120.0f, 150.0f, 400.0f};

// Eight entries, so kReleaseRange accepts 0..7.
const float g_ReleaseTable[8] = {2.0f, 4.0f, 6.0f, 8.0f, 12.0f, 16.0f, 24.0f, 32.0f};

// The step widens along the table: 0.2 up to 2.0, 0.4 up to 8.4, 0.6 up to 12, 1 up to 20, 2 up to
// 26, then 30 and 100 at the top.
const float g_RatioTable[41] = {
    1.0f,  1.2f,  1.4f,  1.6f,  1.8f,   2.0f,                                         // 0..5
    2.4f,  2.8f,  3.2f,  3.6f,  4.0f,   4.4f,  4.8f,  5.2f,  5.6f, 6.0f, 6.4f, 6.8f,  // 6..17
    7.2f,  7.6f,  8.0f,  8.4f,                                                        // 18..21
    9.0f,  9.6f,  10.2f, 10.8f, 11.4f,  12.0f,                                        // 22..27
    13.0f, 14.0f, 15.0f, 16.0f, 17.0f,  18.0f, 19.0f, 20.0f,                          // 28..35
    22.0f, 24.0f, 26.0f, 30.0f, 100.0f,                                               // 36..40
};

// 62.5 ms steps rounded half up.
const float g_ReverbTimeTable[81] = {
    0.0f,    63.0f,   125.0f,  188.0f,  250.0f,  313.0f,  375.0f,  438.0f,  500.0f,  563.0f,  625.0f,
    688.0f,  750.0f,  813.0f,  875.0f,  938.0f,  1000.0f, 1063.0f, 1125.0f, 1188.0f, 1250.0f, 1313.0f,
    1375.0f, 1438.0f, 1500.0f, 1563.0f, 1625.0f, 1688.0f, 1750.0f, 1813.0f, 1875.0f, 1938.0f, 2000.0f,
    2063.0f, 2125.0f, 2188.0f, 2250.0f, 2313.0f, 2375.0f, 2438.0f, 2500.0f, 2563.0f, 2625.0f, 2688.0f,
    2750.0f, 2813.0f, 2875.0f, 2938.0f, 3000.0f, 3063.0f, 3125.0f, 3188.0f, 3250.0f, 3313.0f, 3375.0f,
    3438.0f, 3500.0f, 3563.0f, 3625.0f, 3688.0f, 3750.0f, 3813.0f, 3875.0f, 3938.0f, 4000.0f, 4063.0f,
    4125.0f, 4188.0f, 4250.0f, 4313.0f, 4375.0f, 4438.0f, 4500.0f, 4563.0f, 4625.0f, 4688.0f, 4750.0f,
    4813.0f, 4875.0f, 4938.0f, 5000.0f};

// Each entry is a value of g_FreqTable, so FreqToIndex in CEQ::CreateFilters finds it exactly;
// 20.5 is grid entry 2.
const double g_MusicEQFreq[15] = {20.5, 31.9, 50.6, 80.3, 125,  198,  315,  490,
                                  721,  1240, 1920, 3050, 4940, 7550, 12000};
const double g_DynamicEQFreq[3] = {28.9, 236, 4320};
// 20000 is not a grid value: it lies 200 Hz from both 19800 and 20200, and FreqToIndex gives the
// tie to the upper entry, 360.
const double g_MicEQFreq[20] = {20.5, 31.9, 50.6, 80.3, 125,  198,  315,   490,   721,   1240,
                                1920, 3050, 4940, 6230, 8160, 9890, 12000, 14500, 17600, 20000};
const double g_EchoEQFreq[7] = {20.5, 51.6, 135, 354, 926, 2420, 6350};
// Echo and reverb share these defaults, and the four output kinds below share theirs.
const double g_ReverbEQFreq[7] = {20.5, 51.6, 135, 354, 926, 2420, 6350};
const double g_MainOutEQFreq[10] = {20.5, 36.5, 65, 116, 206, 367, 655, 1170, 2080, 3700};
const double g_AroundEQFreq[10] = {20.5, 36.5, 65, 116, 206, 367, 655, 1170, 2080, 3700};
const double g_CenEQFreq[10] = {20.5, 36.5, 65, 116, 206, 367, 655, 1170, 2080, 3700};
const double g_SubEQFreq[10] = {20.5, 36.5, 65, 116, 206, 367, 655, 1170, 2080, 3700};
const double g_RecordScoreEQFreq[3] = {28.9, 236, 4320};
const double g_HideEQFreq[5] = {20.5, 75.8, 292, 1120, 4320};

// Centre frequencies of the spectrum bars, each one a grid frequency.
const double g_SpectrumFreqTable[kSpectrumBarCount] = {
    20.1,    21.3,    22.5,    23.9,    25.3,    26.8,    28.4,    30.1,    31.9,   33.8,   35.8,    37.9,
    40.1,    42.5,    45.1,    47.7,    50.6,    53.6,    56.8,    61.3,    65.0,   70.2,   74.3,    78.7,
    80.3,    85.0,    95.0,    101.0,   107.0,   114.0,   120.0,   127.0,   135.0,  143.0,  152.0,   161.0,
    170.0,   180.0,   191.0,   202.0,   214.0,   227.0,   241.0,   255.0,   270.0,  286.0,  303.0,   321.0,
    340.0,   360.0,   382.0,   405.0,   429.0,   454.0,   481.0,   510.0,   540.0,  572.0,  630.0,   667.0,
    721.0,   764.0,   794.0,   809.0,   857.0,   908.0,   962.0,   1020.0,  1080.0, 1140.0, 1210.0,  1280.0,
    1360.0,  1440.0,  1530.0,  1620.0,  1710.0,  1820.0,  2040.0,  2160.0,  2290.0, 2420.0, 2570.0,  2720.0,
    2880.0,  3050.0,  3240.0,  3430.0,  3630.0,  3850.0,  4080.0,  4320.0,  4580.0, 4850.0, 5140.0,  5440.0,
    5770.0,  6350.0,  6730.0,  7270.0,  7700.0,  7850.0,  8160.0,  8640.0,  9150.0, 9700.0, 10300.0, 10900.0,
    11500.0, 12200.0, 12900.0, 13700.0, 14500.0, 15400.0, 16300.0, 17300.0, 18300.0};

// Space to 'z' in code order, with the apostrophe and the backslash replaced so they are refused.
const char g_ValidChars[92] =
    " !\"#$%&`()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[$]^_`abcdefghijklmnopqrstuvwxyz";

int g_TcpPort = 8899;
int g_UsbVendorId = ZORBEL_USB_VID;
int g_UsbProductId = ZORBEL_USB_PID;

CString g_DeviceIP = ZORBEL_BOX_ADDRESS;
CString g_UIText[kUITextGroups][kUITextItems];
CString g_UITextChinese[kUITextGroups][kUITextItems];
CString g_UITextEnglish[kUITextGroups][kUITextItems];

// Any hz above the last entry, infinity included, gives 360; anything at or below 19.7 Hz,
// negatives included, gives 0.
int FreqToIndex(double hz) {
  // The first entry not below hz (the grid ascends); NaN compares false and lands on entry 0.
  const float* end = g_FreqTable + g_FreqCount;
  // The comparator takes the entry as float and hz as double, so the test runs in double and hz is
  // never narrowed.
  const float* at = std::lower_bound(g_FreqTable, end, hz, [](float entry, double v) { return entry < v; });
  if (at == end) return kMaxFreqIndex;
  const int i = static_cast<int>(at - g_FreqTable);
  // At or below the first entry there is no lower neighbour to compare.
  if (i == 0) return 0;
  // Float entries sit slightly off their decimal value, so comparing distances recovers the
  // intended entry: hz 31.9 passes the float 31.9f by a hair, lands on 32.5, and the tiny lower
  // distance chooses entry 25.
  double below = hz - g_FreqTable[i - 1];
  double above = *at - hz;
  // A tie keeps i: for 20000 both distances are 200, so the result is 360.
  return below < above ? i - 1 : i;
}

namespace {

// 20 Hz gives 0, 200 Hz gives 1, 20 kHz gives 3, so one decade spans a third of the width.
double DecadesAbove20Hz(double hz) { return std::log10(hz / 20.0); }

}  // namespace

float FreqToX(double hz, int width) {
  // Integer division: a width of 601 gives 200 pixels per decade, so 2 kHz is at x 400 and 20 kHz
  // at 600. Grid entry 0 (19.7 Hz) sits about 1.3 pixels left of 0.
  int w3 = width / 3;
  return static_cast<float>(DecadesAbove20Hz(hz) * w3);
}

// The logarithms of all 361 grid frequencies are computed once, on the first call, by the
// function-local static; every later call is a lookup and a multiply.
float GridX(int index, int width) {
  struct Decades {
    double at[g_FreqCount];
    Decades() {
      for (int i = 0; i < g_FreqCount; ++i) at[i] = DecadesAbove20Hz(g_FreqTable[i]);
    }
  };
  static const Decades decades;
  int w3 = width / 3;
  // An out-of-range index takes the end entry's x instead of reading past the table.
  return static_cast<float>(decades.at[ClampFreqIndex(index)] * w3);
}

// Inverse of GainToY: y 0 gives +12 dB, y = height gives -24 dB; with height 360, y 100 gives 12 −
// 10 = 2 dB.
double YToGain(int y, int height) {
  if (height < 1) return 12.0;  // no laid-out plot: nothing sensible to map
  return 12.0 - y * 36.0 / height;
}

// Inverse of FreqToX: with width 600, x 200 gives 200 Hz and x 100 gives 20 × 10^0.5 ≈ 63.2,
// returned as 63.
int XToFreq(int x, int width) {
  int w3 = width / 3;
  // A plot under three pixels wide has no decade scale.
  if (w3 < 1) return 20;
  double f = 20.0 * std::pow(10.0, static_cast<double>(x) / w3);
  // The negated test sends infinity and NaN to 20000 as well as any value above it; a negative x
  // gives below 20 and is raised.
  if (!(f <= 20000.0)) f = 20000.0;
  if (f < 20.0) f = 20.0;
  return static_cast<int>(f);
}
