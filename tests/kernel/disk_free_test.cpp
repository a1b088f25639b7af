// Free disk space in 64 bits, from the host or from the drive map.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include "dosrt.h"
#include "kernel/kernel.h"
#include "testroot.h"

namespace {

unsigned long long product(const diskfree_t& d) {
    return (unsigned long long)d.avail_clusters * d.sectors_per_cluster * d.bytes_per_sector;
}

}  // namespace

TEST(KernelDiskFree, MappedSizesComeBackExactlyEvenBeyond32Bits) {
    w16test::freshRoot();
    const long long sizesKiB[] = {0, 1, 1999, 2000, 4194303, 4194304, 4194305,
                                  8LL * 1024 * 1024 * 1024 /* 8 TiB */};
    for (long long kib : sizesKiB) {
        ASSERT_TRUE(w16::setDriveFreeKiB('C', kib));
        EXPECT_EQ(dos_freebytes(3), kib * 1024) << kib;
        diskfree_t d{};
        ASSERT_EQ(_dos_getdiskfree(3, &d), 0u);
        EXPECT_EQ(product(d), (unsigned long long)kib * 1024) << kib;
        EXPECT_LE(d.avail_clusters, d.total_clusters) << kib;
    }
    // A size whose sectors don't fit 32 bits and don't divide evenly: never more than the
    // truth, short by less than one cluster.
    const long long odd = 123456789013LL;
    ASSERT_TRUE(w16::setDriveFreeKiB('C', odd));
    EXPECT_EQ(dos_freebytes(3), odd * 1024);
    diskfree_t d{};
    ASSERT_EQ(_dos_getdiskfree(3, &d), 0u);
    unsigned long long truth = (unsigned long long)odd * 1024;
    EXPECT_LE(product(d), truth);
    EXPECT_LT(truth - product(d), (unsigned long long)d.sectors_per_cluster * d.bytes_per_sector);
}

TEST(KernelDiskFree, HostFigureWithoutAMappedSize) {
    w16test::freshRoot();
    ASSERT_TRUE(w16::setDriveFreeKiB('C', 5));
    ASSERT_TRUE(w16::setDriveFreeKiB('C', -1));
    struct statvfs sv;
    ASSERT_EQ(statvfs(w16test::driveC().c_str(), &sv), 0);
    long long host = (long long)sv.f_bavail * (long long)sv.f_frsize;
    long long got = dos_freebytes(3);
    // Other programs write to the same disk meanwhile: allow a little drift.
    EXPECT_NEAR((double)got, (double)host, 64.0 * 1024 * 1024);
    diskfree_t d{};
    ASSERT_EQ(_dos_getdiskfree(3, &d), 0u);
    EXPECT_NEAR((double)product(d), (double)host, 64.0 * 1024 * 1024);

    ASSERT_EQ(dos_setdrive(3), 0);
    EXPECT_NEAR((double)dos_freebytes(0), (double)host, 64.0 * 1024 * 1024) << "0: current drive";
    EXPECT_EQ(dos_freebytes(17), -1) << "Q: is not mapped";
    EXPECT_NE(_dos_getdiskfree(17, &d), 0u);
    EXPECT_NE(_dos_getdiskfree(27, &d), 0u);
}
