// The DDE management library: conversations between programs (and within one) by service and
// topic names, for the execute strings a setup program sends to the Program Manager.
#pragma once

#include "windows.h"

// All three handle types are plain DWORDs, so the compiler accepts one in place of another; the
// order of arguments in a call needs checking by eye.
typedef DWORD HCONV;
typedef DWORD HSZ;
typedef DWORD HDDEDATA;

// One function takes every transaction. Its result is a DWORD that holds a truth value, DDE_ flags
// or a data handle, depending on the XCLASS_ bits of type.
typedef HDDEDATA (*PFNCALLBACK)(UINT type, UINT fmt, HCONV hconv, HSZ hsz1, HSZ hsz2,
                                HDDEDATA hdata, DWORD data1, DWORD data2);

struct CONVCONTEXT {
    UINT cb;
    UINT wFlags;
    UINT wCountryID;
    int iCodePage;
    DWORD dwLangID;
    DWORD dwSecurity;
};
typedef CONVCONTEXT* PCONVCONTEXT;

// ---- code pages -------------------------------------------------------------------------------
#define CP_WINANSI 1004
#define CP_WINUNICODE 1200

// ---- DdeInitialize flags ----------------------------------------------------------------------
#define APPCLASS_STANDARD 0x00000000L
#define APPCLASS_MONITOR 0x00000001L
#define APPCLASS_MASK 0x0000000FL
#define APPCMD_CLIENTONLY 0x00000010L
#define APPCMD_FILTERINITS 0x00000020L
// The class takes bits 0 to 3, the APPCMD_ flags bits 4 to 11 and the CBF_ flags start at bit 12,
// so all three combine in the one afCmd argument.
#define APPCMD_MASK 0x00000FF0L

#define CBF_FAIL_SELFCONNECTIONS 0x00001000L
#define CBF_FAIL_CONNECTIONS 0x00002000L
#define CBF_FAIL_ADVISES 0x00004000L
#define CBF_FAIL_EXECUTES 0x00008000L
#define CBF_FAIL_POKES 0x00010000L
#define CBF_FAIL_REQUESTS 0x00020000L
// The six CBF_FAIL_ bits above together: 0x1000 + 0x2000 + 0x4000 + 0x8000 + 0x10000 + 0x20000 =
// 0x3F000. It therefore refuses connections as well as transactions.
#define CBF_FAIL_ALLSVRXACTIONS 0x0003F000L
#define CBF_SKIP_CONNECT_CONFIRMS 0x00040000L
#define CBF_SKIP_REGISTRATIONS 0x00080000L
#define CBF_SKIP_UNREGISTRATIONS 0x00100000L
#define CBF_SKIP_DISCONNECTS 0x00200000L
// The four CBF_SKIP_ bits together, 0x40000 up to 0x200000; a new skip flag would have to be added
// here too.
#define CBF_SKIP_ALLNOTIFICATIONS 0x003C0000L

// ---- transaction types ------------------------------------------------------------------------
#define XTYPF_NOBLOCK 0x0002
#define XTYPF_NODATA 0x0004
#define XTYPF_ACKREQ 0x0008

// A type has three parts: the class in the high bits, the transaction's number in bits 4 to 7 and
// the XTYPF_ flags below. XTYP_ADVREQ is 0x2000 | 0x0020 | 0x0002 = 0x2022.
#define XCLASS_MASK 0xFC00
#define XCLASS_BOOL 0x1000
#define XCLASS_DATA 0x2000
#define XCLASS_FLAGS 0x4000
// The callback's result means nothing for this class; the other three classes expect an answer.
#define XCLASS_NOTIFICATION 0x8000

#define XTYP_ERROR (0x0000 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK)
#define XTYP_ADVDATA (0x0010 | XCLASS_FLAGS)
#define XTYP_ADVREQ (0x0020 | XCLASS_DATA | XTYPF_NOBLOCK)
#define XTYP_ADVSTART (0x0030 | XCLASS_BOOL)
#define XTYP_ADVSTOP (0x0040 | XCLASS_NOTIFICATION)
#define XTYP_EXECUTE (0x0050 | XCLASS_FLAGS)
#define XTYP_CONNECT (0x0060 | XCLASS_BOOL | XTYPF_NOBLOCK)
#define XTYP_CONNECT_CONFIRM (0x0070 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK)
#define XTYP_XACT_COMPLETE (0x0080 | XCLASS_NOTIFICATION)
#define XTYP_POKE (0x0090 | XCLASS_FLAGS)
#define XTYP_REGISTER (0x00A0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK)
#define XTYP_REQUEST (0x00B0 | XCLASS_DATA)
#define XTYP_DISCONNECT (0x00C0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK)
#define XTYP_UNREGISTER (0x00D0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK)
#define XTYP_WILDCONNECT (0x00E0 | XCLASS_DATA | XTYPF_NOBLOCK)
#define XTYP_MASK 0x00F0
// Masked and shifted, a type gives a small index: XTYP_REQUEST, 0x20B0, gives 0xB0 and then 11.
// The types here run from 0 to 14.
#define XTYP_SHIFT 4

#define TIMEOUT_ASYNC 0xFFFFFFFFL

// ---- acknowledgement flags a server's callback returns -----------------------------------------
#define DDE_FACK 0x8000
#define DDE_FBUSY 0x4000
// The same bit as DDE_FBUSY, as DDE_FACKREQ is the same as DDE_FACK: which one is meant depends on
// whether the flags belong to an acknowledgement or to advise data.
#define DDE_FDEFERUPD 0x4000
#define DDE_FACKREQ 0x8000
#define DDE_FRELEASE 0x2000
#define DDE_FREQUESTED 0x1000
#define DDE_FAPPSTATUS 0x00ff
// No bit at all, so test for it by comparing, not with &.
#define DDE_FNOTPROCESSED 0x0000

// ---- DdeNameService ---------------------------------------------------------------------------
#define DNS_REGISTER 0x0001
#define DNS_UNREGISTER 0x0002
#define DNS_FILTERON 0x0004
#define DNS_FILTEROFF 0x0008

// ---- DdeCreateDataHandle ----------------------------------------------------------------------
#define HDATA_APPOWNED 0x0001

// ---- errors -----------------------------------------------------------------------------------
#define DMLERR_NO_ERROR 0
#define DMLERR_FIRST 0x4000
#define DMLERR_ADVACKTIMEOUT 0x4000
#define DMLERR_BUSY 0x4001
#define DMLERR_DATAACKTIMEOUT 0x4002
#define DMLERR_DLL_NOT_INITIALIZED 0x4003
#define DMLERR_DLL_USAGE 0x4004
#define DMLERR_EXECACKTIMEOUT 0x4005
#define DMLERR_INVALIDPARAMETER 0x4006
#define DMLERR_LOW_MEMORY 0x4007
#define DMLERR_MEMORY_ERROR 0x4008
#define DMLERR_NOTPROCESSED 0x4009
#define DMLERR_NO_CONV_ESTABLISHED 0x400a
#define DMLERR_POKEACKTIMEOUT 0x400b
#define DMLERR_POSTMSG_FAILED 0x400c
#define DMLERR_REENTRANCY 0x400d
#define DMLERR_SERVER_DIED 0x400e
#define DMLERR_SYS_ERROR 0x400f
#define DMLERR_UNADVACKTIMEOUT 0x4010
#define DMLERR_UNFOUND_QUEUE_ID 0x4011
// Equal to the highest code above. A range check from DMLERR_FIRST to here leaves out
// DMLERR_NO_ERROR, which is 0.
#define DMLERR_LAST 0x4011

// ---- the calls --------------------------------------------------------------------------------
UINT DdeInitialize(DWORD* idInst, PFNCALLBACK callback, DWORD afCmd, DWORD reserved);
BOOL DdeUninitialize(DWORD idInst);
UINT DdeGetLastError(DWORD idInst);  // returns the last error and clears it

HSZ DdeCreateStringHandle(DWORD idInst, LPCSTR text, int codePage);
BOOL DdeFreeStringHandle(DWORD idInst, HSZ hsz);
BOOL DdeKeepStringHandle(DWORD idInst, HSZ hsz);
DWORD DdeQueryString(DWORD idInst, HSZ hsz, LPSTR buffer, DWORD cchMax, int codePage);
// No instance is passed, so the handles alone must be enough to find and compare the strings.
int DdeCmpStringHandles(HSZ hsz1, HSZ hsz2);  // -1, 0 or 1, ignoring case

HDDEDATA DdeNameService(DWORD idInst, HSZ service, HSZ reserved, UINT command);

HCONV DdeConnect(DWORD idInst, HSZ service, HSZ topic, CONVCONTEXT* context);
BOOL DdeDisconnect(HCONV hconv);
HDDEDATA DdeClientTransaction(LPBYTE data, DWORD length, HCONV hconv, HSZ item, UINT fmt, UINT type,
                              DWORD timeoutMs, DWORD* result);

HDDEDATA DdeCreateDataHandle(DWORD idInst, LPBYTE source, DWORD length, DWORD offset, HSZ item,
                             UINT fmt, UINT flags);
DWORD DdeGetData(HDDEDATA hdata, LPBYTE dest, DWORD max, DWORD offset);
// Gives a pointer to the data where DdeGetData copies it out; DdeUnaccessData ends the use of that
// pointer.
LPBYTE DdeAccessData(HDDEDATA hdata, DWORD* size);
BOOL DdeUnaccessData(HDDEDATA hdata);
BOOL DdeFreeDataHandle(HDDEDATA hdata);
