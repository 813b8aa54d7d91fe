/*
 * Checks that the OS name is not empty and that the device id repeats from call to call, and,
 * where a machine id can be read, that the device id is 32 lowercase hex digits sharing no text
 * with it.
 */
#include <gtest/gtest.h>

#include "engine/app/DeviceInfo.h"
#include "engine/core/Strings.h"
#include "engine/io/FileSystem.h"

namespace {

TEST(DeviceInfoTest, OsNameIsKnown) { EXPECT_FALSE(engine::DeviceInfo::os_name().empty()); }

TEST(DeviceInfoTest, UniqueIdIsStableHexAndNeverTheRawMachineId) {
    const std::string id = engine::DeviceInfo::unique_id();
    EXPECT_EQ(id, engine::DeviceInfo::unique_id());
    std::string machine;
    if (engine::FileSystem::read("/etc/machine-id", machine) != engine::ReadStatus::OK) GTEST_SKIP() << "no machine id";
    machine = engine::str::trim(machine);
    if (machine.empty()) GTEST_SKIP() << "empty machine id";
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_EQ(machine.find(id), std::string::npos);
    // Eight characters are enough to give a copy away, even one that was cut or padded.
    EXPECT_EQ(id.find(machine.substr(0, 8)), std::string::npos);
}

}  // namespace
