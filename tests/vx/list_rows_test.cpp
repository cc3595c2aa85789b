// Rows of the VX data window from a tour list.
#include <gtest/gtest.h>

#include "vx/core/list_rows.h"

namespace vd::vx {
namespace {

TEST(VxListRows, SortsByNameAndFormatsInTheUsersUnits) {
    const std::string list = "b.dat\t05.12.2007\t10:00:00\t00:00:50\t22\t191\t1\r\n"
                             "A.dat\t31.02.2007\t25:00:00\t23:59:59\t1609\t-16\t7\r\n"
                             "c.dat\tx\t\t00:01:00\t\t\t0\n";
    tour::TUnits units;
    auto rows = listRows(list, units);
    ASSERT_EQ(rows.size(), 3u);
    // A date or time that cannot be read shows the zero date-time; mode 7 has no name.
    EXPECT_EQ(rows[0], (ListRow{"1", "A.dat", "30.12.1899", "00:00", "23:59:59", "16.09", "-16", ""}));
    EXPECT_EQ(rows[1], (ListRow{"2", "b.dat", "05.12.2007", "10:00", "00:00:50", "0.22", "191", "Bike2"}));
    EXPECT_EQ(rows[2], (ListRow{"3", "c.dat", "30.12.1899", "00:00", "00:01:00", "0.00", "0", "Bike1"}));

    units.SetDistUnit(1);
    units.SetAltiUnit(1);
    rows = listRows(list, units);
    EXPECT_EQ(rows[0][lcDist], "10.00"); // 16.09 km
    EXPECT_EQ(rows[0][lcStartAlti], "-52");
    EXPECT_TRUE(listRows("", units).empty());
}

} // namespace
} // namespace vd::vx
