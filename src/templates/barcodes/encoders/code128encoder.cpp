/*
 * Encodes Code 128 from the symbol values that Code128Planner chooses. Each value, start value
 * included, becomes its six bar and space widths through fromRunWidths. The modulo-103 check value
 * and the stop pattern follow. A plan refusal is passed on unchanged, and the human-readable line
 * is the plan's data.
 */
#include "templates/barcodes/encoders/code128encoder.h"

#include "templates/barcodes/barcodemodules.h"
#include "templates/barcodes/encoders/code128planner.h"

namespace tiz {

namespace {

// Bar and space widths of the symbol values 0 to 105.
constexpr const char *valueRunWidths[106] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232",
};
// Seven run widths, unlike the six of each symbol value.
constexpr const char *stopRunWidths = "2331112";
constexpr int checkModulus = 103;

// The value must lie in 0 to 105. The check value is a remainder of 103, so it always falls in
// that range.
QString valueModules(int value)
{
    return BarCodeModules::fromRunWidths(QLatin1StringView(valueRunWidths[value]));
}

}  // namespace

BarCodeResult Code128Encoder::encode(const BarCodeRequest &request)
{
    const Code128Planner::Plan plan = Code128Planner::plan(request.text);
    if (!plan.refusal.isEmpty())
        return BarCodeResult::refused(plan.refusal);

    BarCodeResult result;
    int weightedSum = 0;
    // Each value is weighted by its position. For values [104, 33, 34] the sum is 104·1 + 33·1 +
    // 34·2 = 205, and 205 % 103 = 102 is the check value encoded after them.
    for (qsizetype position = 0; position < plan.values.size(); ++position) {
        // The start value counts once, like the value at position 1.
        weightedSum += plan.values[position] * static_cast<int>(qMax<qsizetype>(position, 1));
        result.modules += valueModules(plan.values[position]);
    }
    result.modules += valueModules(weightedSum % checkModulus);
    result.modules += BarCodeModules::fromRunWidths(QLatin1StringView(stopRunWidths));
    result.dataCode = plan.data;
    return result;
}

}  // namespace tiz
