// Instances, string handles and data handles, and the last-error word of an instance.
#include <gtest/gtest.h>

#include <cstring>

#include "ddeml.h"
#include "testroot.h"

namespace {

// The DDEML functions are called on instances inside this one process, and their return values are
// checked along with the error word that DdeGetLastError reads. Each test starts from a fresh root
// and takes its working instances from newInstance. String handles are followed through their
// reference counts, data handles from creation to release, and instance ids into calls made after
// they have ended. No conversation is ever established, so noCallback merely fills the parameter.
HDDEDATA noCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD) { return 0; }

DWORD newInstance(DWORD flags = APPCMD_CLIENTONLY) {
    // The id must start at zero to ask for a new instance; a live id would change that instance's
    // flags instead, as the DdeInstances test does with b.
    DWORD id = 0;
    EXPECT_EQ(DdeInitialize(&id, noCallback, flags, 0), (UINT)DMLERR_NO_ERROR);
    EXPECT_NE(id, 0u);
    return id;
}

}  // namespace

TEST(DdeStrings, NamesDifferingOnlyInCaseShareOneHandleAndKeepTheFirstSpelling) {
    w16test::freshRoot();
    DWORD inst = newInstance();
    HSZ a = DdeCreateStringHandle(inst, "Progman", CP_WINANSI);
    HSZ b = DdeCreateStringHandle(inst, "PROGMAN", CP_WINANSI);
    HSZ other = DdeCreateStringHandle(inst, "velmora", CP_WINANSI);
    ASSERT_NE(a, 0u);
    EXPECT_EQ(a, b);
    EXPECT_EQ(DdeCmpStringHandles(a, b), 0);
    EXPECT_NE(DdeCmpStringHandles(a, other), 0);
    // Only the antisymmetry is checked, not which of the two names sorts first.
    EXPECT_EQ(DdeCmpStringHandles(a, other), -DdeCmpStringHandles(other, a));
    EXPECT_EQ(DdeCmpStringHandles(0, a), -1);

    char buf[16];
    // The length leaves out the terminator, and b gives the spelling that a was created with.
    EXPECT_EQ(DdeQueryString(inst, b, buf, sizeof buf, CP_WINANSI), 7u);
    EXPECT_STREQ(buf, "Progman");
    EXPECT_EQ(DdeQueryString(inst, a, nullptr, 0, CP_WINANSI), 7u);   // the length it needs
    // A buffer of 4 holds three characters and the terminating zero.
    EXPECT_EQ(DdeQueryString(inst, a, buf, 4, CP_WINANSI), 3u);       // cut to fit
    EXPECT_STREQ(buf, "Pro");

    // One reference each: the handle lives until the last is freed.
    EXPECT_TRUE(DdeFreeStringHandle(inst, a));
    // Creating a and b took two references to one handle, so after the first free it still
    // answers. The second free ends it, and a third is refused.
    EXPECT_EQ(DdeQueryString(inst, b, buf, sizeof buf, CP_WINANSI), 7u);
    EXPECT_TRUE(DdeFreeStringHandle(inst, b));
    EXPECT_EQ(DdeQueryString(inst, b, buf, sizeof buf, CP_WINANSI), 0u);
    EXPECT_FALSE(DdeFreeStringHandle(inst, b));
}

TEST(DdeStrings, BigFiveNamesMatchOnTheirLettersOnly) {
    w16test::freshRoot();
    DWORD inst = newInstance();
    // The trail byte 0x61 ('a') of the first character must not be upper-cased into 0x41.
    HSZ lower = DdeCreateStringHandle(inst, "\xa4\x61x" /* 凵x */, CP_WINANSI);
    HSZ upper = DdeCreateStringHandle(inst, "\xa4\x61X", CP_WINANSI);
    // Trail bytes 0x61 and 0x41 make different characters. Folding case byte by byte would turn
    // the first into the second and give all three names one handle.
    HSZ otherTrail = DdeCreateStringHandle(inst, "\xa4\x41X", CP_WINANSI);
    EXPECT_EQ(lower, upper);
    EXPECT_NE(lower, otherTrail);
}

TEST(DdeData, HandlesHoldTheirBytesAfterTheOffset) {
    w16test::freshRoot();
    DWORD inst = newInstance();
    BYTE text[] = "[CreateGroup(x)]";
    // The text is 17 bytes with its terminator and is placed at offset 4, so the handle holds 21
    // bytes.
    HDDEDATA h = DdeCreateDataHandle(inst, text, sizeof text, 4, 0, CF_TEXT, 0);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(DdeGetData(h, nullptr, 0, 0), 4 + sizeof text);

    DWORD size = 0;
    LPBYTE p = DdeAccessData(h, &size);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(size, 4 + sizeof text);
    // The four bytes skipped by the offset read as zeros.
    EXPECT_EQ(std::string((char*)p, 4), std::string(4, '\0'));
    EXPECT_STREQ((char*)p + 4, "[CreateGroup(x)]");
    EXPECT_TRUE(DdeUnaccessData(h));

    BYTE part[6] = {};
    // Offset 5 is one past the opening bracket at 4, so five bytes give "Creat". The sixth byte of
    // part stays zero and ends the string.
    EXPECT_EQ(DdeGetData(h, part, 5, 5), 5u);
    EXPECT_EQ(std::string((char*)part), "Creat");
    EXPECT_EQ(DdeGetData(h, part, sizeof part, 4 + sizeof text), 0u);   // at the end

    EXPECT_TRUE(DdeFreeDataHandle(h));
    // A freed handle gives no pointer, and freeing it again fails.
    EXPECT_EQ(DdeAccessData(h, &size), nullptr);
    EXPECT_FALSE(DdeFreeDataHandle(h));
}

TEST(DdeErrors, TheLastErrorIsGivenOnceAndKeptPerInstance) {
    w16test::freshRoot();
    DWORD client = newInstance();
    DWORD other = newInstance();
    HSZ name = DdeCreateStringHandle(client, "NOBODY", CP_WINANSI);

    EXPECT_EQ(DdeConnect(client, name, name, nullptr), 0u);   // no server of that name
    // The other instance is asked first, to show that the failure was not recorded there. Reading
    // the client's error then clears it, so the second read finds none.
    EXPECT_EQ(DdeGetLastError(other), (UINT)DMLERR_NO_ERROR);
    EXPECT_EQ(DdeGetLastError(client), (UINT)DMLERR_NO_CONV_ESTABLISHED);
    EXPECT_EQ(DdeGetLastError(client), (UINT)DMLERR_NO_ERROR);

    // A client-only instance may not publish a name.
    EXPECT_EQ(DdeNameService(client, name, 0, DNS_REGISTER), 0u);
    EXPECT_EQ(DdeGetLastError(client), (UINT)DMLERR_DLL_USAGE);

    // Nothing to transact on.
    BYTE cmd[] = "[x]";
    EXPECT_EQ(DdeClientTransaction(cmd, sizeof cmd, 0x7777, 0, CF_TEXT, XTYP_EXECUTE, 100, nullptr), 0u);

    EXPECT_TRUE(DdeUninitialize(client));
    // The ended id is still answered, with an error that says it is not initialized; it can
    // neither be ended again nor create strings.
    EXPECT_EQ(DdeGetLastError(client), (UINT)DMLERR_DLL_NOT_INITIALIZED);
    EXPECT_FALSE(DdeUninitialize(client));
    EXPECT_EQ(DdeCreateStringHandle(client, "X", CP_WINANSI), 0u);
}

TEST(DdeInstances, AServerNeedsACallbackAndEachInstanceHasItsOwnId) {
    w16test::freshRoot();
    DWORD id = 0;
    // A failed call leaves id at zero.
    EXPECT_EQ(DdeInitialize(&id, nullptr, APPCLASS_STANDARD, 0), (UINT)DMLERR_INVALIDPARAMETER);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(DdeInitialize(nullptr, noCallback, APPCMD_CLIENTONLY, 0), (UINT)DMLERR_INVALIDPARAMETER);
    DWORD a = newInstance(), b = newInstance(APPCLASS_STANDARD);
    EXPECT_NE(a, b);
    // Calling again with a live id changes its flags: b may no longer serve.
    EXPECT_EQ(DdeInitialize(&b, noCallback, APPCMD_CLIENTONLY, 0), (UINT)DMLERR_NO_ERROR);
    HSZ name = DdeCreateStringHandle(b, "SVC", CP_WINANSI);
    // b began as APPCLASS_STANDARD, which may register names, so the refusal comes from the flags
    // it was given afterwards.
    EXPECT_EQ(DdeNameService(b, name, 0, DNS_REGISTER), 0u);
    EXPECT_EQ(DdeGetLastError(b), (UINT)DMLERR_DLL_USAGE);
}
