// The Win16 API subset of this platform. Every type, constant and function is declared here by us;
// the names and numeric values of messages, styles and flags are those of Windows 3.1.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

// ---- basic types -------------------------------------------------------------------------------
#define FAR
#define NEAR
#define PASCAL
#define CALLBACK
#define WINAPI
#define EXPORT
#define _export
#define _far
#define _huge
#define huge

// A full int, so a function declared BOOL can answer with a third value, as CheckMenuItem does
// with -1. Test a result for nonzero instead of comparing it with TRUE.
typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
// Arithmetic on a UINT is done in int and wraps only when stored back: with u = 0, u - 1 is -1 as
// an expression but 65535 once assigned to a UINT. Comparisons against negative values therefore
// differ before and after the store.
typedef uint16_t UINT;           // 16-bit, as on the real platform
// Fixed at 32 bits whatever the host's long is, so a LONG cannot carry a 64-bit pointer. Pointers
// travel in LPARAM or LRESULT.
typedef int32_t LONG;
// Sixteen bits hold any handle or control id whole, but a larger value loses its upper bits on the
// way in, and -1 arrives as 65535.
typedef uint16_t WPARAM;
typedef intptr_t LPARAM;         // pointer-sized; low and high words mean what they mean in Win16
typedef intptr_t LRESULT;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;
typedef BYTE* LPBYTE;
typedef WORD ATOM;
typedef DWORD COLORREF;

// Every handle is a 16-bit value, so MAKELONG(hwnd, code) works as on the real platform.
typedef uint16_t HANDLE;
// All of these are the same integer type, so the compiler accepts an HMENU where an HWND is wanted
// and cannot overload on them. The order of arguments has to be checked by eye.
typedef HANDLE HWND, HINSTANCE, HMODULE, HTASK, HGLOBAL, HLOCAL, HMENU, HDC, HGDIOBJ, HBRUSH, HPEN,
    HFONT, HBITMAP, HRGN, HPALETTE, HICON, HCURSOR, HACCEL, HRSRC;
// Signed and wider than the other handles, so that -1 can mean failure. Compare with HFILE_ERROR;
// 0 is not the failure value here.
typedef int HFILE;

#ifndef NULL
// The guard is needed because <cstddef>, included above, defines NULL itself, and a second
// definition with other text would clash. A plain 0 suits both pointers and the integer handles,
// to which nullptr would not convert.
#define NULL 0
#endif
// GLib's, met where the platform speaks to ATK, are the same values.
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
// A UINT result, such as that of _lread, never compares equal to this: -1 stored in a UINT reads
// as 65535, and the comparison is made in int. Compare such a result with (UINT)HFILE_ERROR.
#define HFILE_ERROR ((HFILE)-1)

#define LOBYTE(w) ((BYTE)((w) & 0xFF))
// The cast to WORD drops bits 16 and up before the shift, so a 32-bit argument yields the high
// byte of its low word: HIBYTE(0x00561234) is 0x12.
#define HIBYTE(w) ((BYTE)(((WORD)(w) >> 8) & 0xFF))
// The result is unsigned. A coordinate of -5 packed into a message comes out as 65531, and since
// int has 32 bits here, a cast to int does not restore the sign; cast to int16_t first.
#define LOWORD(l) ((WORD)((DWORD)(l) & 0xFFFF))
// Going through DWORD discards the upper half of a 64-bit LPARAM, so the word taken is bits 16 to
// 31, as in Win16, and not the top of the pointer-sized value.
#define HIWORD(l) ((WORD)(((DWORD)(l) >> 16) & 0xFFFF))
// The high word becomes a DWORD before the shift; left as a WORD it would be promoted to int, and
// 0x8000 or more would run into the sign bit. MAKELONG(0x1234, 0xABCD) has the bits 0xABCD1234,
// which is negative as a LONG.
#define MAKELONG(lo, hi) ((LONG)(((WORD)(lo)) | (((DWORD)((WORD)(hi))) << 16)))
// The step through DWORD stops sign extension. MAKELONG(0, 0x8000) is negative, and widened
// directly to a 64-bit LPARAM it would fill the upper half with ones; this way the value stays
// 0x80000000.
#define MAKELPARAM(lo, hi) ((LPARAM)(DWORD)MAKELONG(lo, hi))
// Widened through DWORD for the same reason as MAKELPARAM, so a packed result compares equal to
// the plain unsigned 32-bit number.
#define MAKELRESULT(lo, hi) ((LRESULT)(DWORD)MAKELONG(lo, hi))
// A resource named by number: the number in the low word of a pointer whose high part is zero.
#define MAKEINTRESOURCE(i) ((LPCSTR)(uintptr_t)((WORD)(i)))
// A null pointer passes this test as the number 0. Code for which null has a meaning of its own
// must check for it first.
#define IS_INTRESOURCE(p) (((uintptr_t)(p)) <= 0xFFFF)
// Red sits in the lowest byte and blue in the third: RGB(255, 128, 0) is 0x000080FF. Each part is
// cut to a byte, so 256 becomes 0 and does not saturate.
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(c) ((BYTE)(c))
// The WORD cast drops blue before the shift: 0x000080FF becomes 0x80FF, then 0x80, which is 128.
#define GetGValue(c) ((BYTE)(((WORD)(c)) >> 8))
#define GetBValue(c) ((BYTE)((c) >> 16))

// Two 32-bit ints, so a POINT does not have the layout of the 16-bit pair packed in a mouse
// message's lParam. Unpack that with LOWORD and HIWORD, sign-extending each, instead of casting
// the lParam.
struct POINT { int x, y; };
struct SIZE { int cx, cy; };
// By the Windows convention right and bottom lie just outside the rectangle, so the width is right
// - left with no 1 added: {10, 10, 30, 20} covers 20 by 10 pixels.
struct RECT { int left, top, right, bottom; };
typedef POINT* LPPOINT;
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

// Filled by GetMessage or PeekMessage and handed on to TranslateMessage and DispatchMessage. In
// Windows pt is the cursor position in screen coordinates when the message was posted, unlike the
// client coordinates in a mouse message's lParam.
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;

// A window procedure as a Win16 program holds it: a 32-bit value, as Windows hands out thunks,
// so that (LONG)proc, (WNDPROC)GetWindowLong(hwnd, GWL_WNDPROC) and CallWindowProc(old, ...) work
// as written. It is made from a function of the procedure's type and called like one; a value
// that names no procedure is called as nothing (0).
typedef LRESULT (*WNDPROCFN)(HWND, UINT, WPARAM, LPARAM);
// WNDPROC compares procedures by handle alone, so its equality depends on one function getting one
// handle each time it is asked for.
DWORD ProcHandleOf(WNDPROCFN fn);          // the same handle for the same function, 0 for none
// The reverse of ProcHandleOf. Its null for an unknown handle is what lets WNDPROC's call operator
// answer 0 instead of jumping through a bad pointer.
WNDPROCFN ProcFunctionOf(DWORD handle);    // null for a handle naming no procedure
// The object holds nothing but the 32-bit handle. Construction from a function goes through
// ProcHandleOf, and each call goes back through ProcFunctionOf, so copies are cheap and own
// nothing. A subclassed procedure can make the round trip WNDPROC to LONG to WNDPROC and still
// reach the same function.
class WNDPROC {
public:
    WNDPROC() = default;
    // An exact match for nullptr, so the null case yields handle 0 without asking ProcHandleOf.
    WNDPROC(decltype(nullptr)) {}
    // Left implicit so that wc.lpfnWndProc = MyProc compiles as written. The parameter type still
    // rejects a function whose signature differs, unless it is cast.
    WNDPROC(WNDPROCFN fn) : handle_(ProcHandleOf(fn)) {}
    // Explicit, so a stray integer does not turn into a procedure unnoticed. The handle is taken
    // as given; whether it names a function is found out when it is called.
    explicit WNDPROC(LONG handle) : handle_((DWORD)handle) {}
    // A handle with the top bit set turns into a negative LONG, and the constructor above turns it
    // back into the same DWORD, so no bits are lost.
    explicit operator LONG() const { return (LONG)handle_; }
    // Says that a handle is present, not that it names a function: a WNDPROC made from an
    // arbitrary nonzero LONG is true here, yet calling it may still return 0.
    explicit operator bool() const { return handle_ != 0; }
    LRESULT operator()(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) const {
        // The function is looked up on every call, so nothing but the handle has to be kept in the
        // object. A 0 coming back can mean either that the procedure returned 0 or that there was
        // no procedure.
        WNDPROCFN fn = ProcFunctionOf(handle_);
        return fn ? fn(hwnd, msg, wParam, lParam) : 0;
    }
    // As a friend taking both sides by value, it lets either side be a bare function: proc ==
    // MyProc converts MyProc through the implicit constructor and compares handles.
    friend bool operator==(WNDPROC a, WNDPROC b) { return a.handle_ == b.handle_; }
    friend bool operator!=(WNDPROC a, WNDPROC b) { return a.handle_ != b.handle_; }

private:
    // The initializer gives a default-constructed WNDPROC the value 0, no procedure, even inside a
    // struct whose other fields are left unset.
    DWORD handle_ = 0;
};
// A plain function pointer, unlike WNDPROC, so on a 64-bit host it does not fit in a LONG. In
// Windows its BOOL answer says whether the message was handled; a message's real result goes
// through DWL_MSGRESULT.
typedef BOOL (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void (*TIMERPROC)(HWND, UINT, UINT, DWORD);
// In C++ the empty parentheses mean no arguments at all, so a FARPROC must be cast to the
// function's true type before it is called with any.
typedef int (*FARPROC)();

// Apart from lpfnWndProc no field has an initializer, so a local WNDCLASS holds garbage until
// every field is set or the struct is zeroed; do that before RegisterClass.
struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};
typedef WNDCLASS* LPWNDCLASS;

// In Windows lParam points to one of these during WM_NCCREATE and WM_CREATE, and lpCreateParams
// carries the last argument of CreateWindow. That makes it the way to give a window its data
// before it handles other work.
struct CREATESTRUCT {
    void* lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    // Height comes before width and y before x, the reverse of CreateWindow's arguments. Filling
    // this struct by position in the usual order would swap them.
    int cy, cx, y, x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
typedef CREATESTRUCT* LPCREATESTRUCT;

// BeginPaint fills it and EndPaint needs the same one back, so it has to live unchanged through
// the painting. rcPaint bounds the part that needs drawing.
struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[16];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;

// What SetWindowPos was asked for, passed by pointer with WM_WINDOWPOSCHANGING and
// WM_WINDOWPOSCHANGED. In Windows, changes made during the first alter the move; by the second it
// has already happened.
struct WINDOWPOS {
    HWND hwnd, hwndInsertAfter;
    int x, y, cx, cy;
    UINT flags;
};

// WM_NCCALCSIZE with wParam TRUE: the new window rectangle, the old one and the old client
// rectangle (parent client coordinates), and the move; the window answers rgrc[0] as its new
// client rectangle.
struct NCCALCSIZE_PARAMS {
    RECT rgrc[3];
    WINDOWPOS* lppos;
};

// These combine freely, and several come in opposing pairs such as RDW_INVALIDATE and
// RDW_VALIDATE. To repaint a window with its children and their backgrounds, RDW_INVALIDATE |
// RDW_ERASE | RDW_ALLCHILDREN gives 0x0085.
#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
#define RDW_VALIDATE 0x0008
#define RDW_NOINTERNALPAINT 0x0010
#define RDW_NOERASE 0x0020
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
#define RDW_NOFRAME 0x0800

// Carried by WM_GETMINMAXINFO. In Windows it arrives filled with defaults, so a window changes
// just the points it cares about and leaves the rest as they are.
struct MINMAXINFO {
    POINT ptReserved, ptMaxSize, ptMaxPosition, ptMinTrackSize, ptMaxTrackSize;
};

// By the Windows convention the caller sets length to sizeof(WINDOWPLACEMENT) before the call. Use
// sizeof and not the Win16 number: with 32-bit ints the struct is larger here.
struct WINDOWPLACEMENT {
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};
#define WPF_SETMINPOSITION 0x0001
#define WPF_RESTORETOMAXIMIZED 0x0002

// The terminator is included, which leaves 31 bytes for the name, or 15 double-byte characters.
#define LF_FACESIZE 32
struct LOGFONT {
    // In Windows a positive height is that of the whole cell and a negative one that of the
    // characters without internal leading. For 12 points at 96 dots per inch, -MulDiv(12, 96, 72)
    // gives -16.
    int lfHeight;
    int lfWidth;
    // Counted in tenths of a degree, so 900 stands for a quarter turn.
    int lfEscapement;
    int lfOrientation;
    int lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    // The pitch lies in the low bits and the family in the high four: FIXED_PITCH | FF_MODERN is
    // 0x31. Mask before comparing either part.
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};
typedef LOGFONT* LPLOGFONT;

// The height is ascent plus descent; internal leading is already inside it and external leading is
// not. Lines of text are therefore spaced tmHeight + tmExternalLeading apart.
struct TEXTMETRIC {
    int tmHeight, tmAscent, tmDescent, tmInternalLeading, tmExternalLeading;
    int tmAveCharWidth, tmMaxCharWidth, tmWeight;
    BYTE tmItalic, tmUnderlined, tmStruckOut, tmFirstChar, tmLastChar, tmDefaultChar, tmBreakChar,
        tmPitchAndFamily, tmCharSet;
    int tmOverhang, tmDigitizedAspectX, tmDigitizedAspectY;
};

struct BITMAP {
    int bmType;
    int bmWidth;
    int bmHeight;
    // Bytes in one row, padding included. Windows bitmaps pad rows to 16 bits, so a one-bit row 17
    // pixels wide takes 4 bytes and not 3; step from row to row by this field, not by the width.
    int bmWidthBytes;
    BYTE bmPlanes;
    BYTE bmBitsPixel;
    void* bmBits;
};

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    int lbHatch;
};

// The terminator counts, so the longest path that fits in szPathName has 127 bytes.
#define OFS_MAXPATHNAME 128
struct OFSTRUCT {
    BYTE cBytes;
    BYTE fFixedDisk;
    UINT nErrCode;
    BYTE reserved[4];
    char szPathName[OFS_MAXPATHNAME];
};
typedef OFSTRUCT* LPOFSTRUCT;

// fVirt decides how key is read: with FVIRTKEY it is a virtual key, without it a character code.
// Ctrl+S as a virtual key has fVirt FVIRTKEY | FCONTROL, which is 0x09, and key 'S'.
struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};

// ---- window messages -------------------------------------------------------------------------
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
// wParam is one of the SIZE_ codes, and lParam packs the new client width in the low word and the
// height in the high word. A minimized window reports SIZE_MINIMIZED, for which laying out
// children makes no sense.
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
// In Windows this keeps coming while any part of the window is invalid. A handler must call
// BeginPaint and EndPaint, or validate the area some other way, even if it draws nothing.
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
// GetMessage returns 0 on taking this from the queue, which ends the message loop; it never
// reaches a window procedure through DispatchMessage in such a loop.
#define WM_QUIT 0x0012
#define WM_QUERYOPEN 0x0013
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_ENDSESSION 0x0016
#define WM_SHOWWINDOW 0x0018
// Win16 has one message for all kinds of control: wParam is the HDC, the low word of lParam the
// control and the high word a CTLCOLOR_ code. The answer is the background brush, which must
// outlive the call.
#define WM_CTLCOLOR 0x0019
#define WM_WININICHANGE 0x001A
#define WM_ACTIVATEAPP 0x001C
#define WM_FONTCHANGE 0x001D
#define WM_TIMECHANGE 0x001E
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_CHILDACTIVATE 0x0022
#define WM_GETMINMAXINFO 0x0024
#define WM_PAINTICON 0x0026
#define WM_ICONERASEBKGND 0x0027
#define WM_NEXTDLGCTL 0x0028
#define WM_DRAWITEM 0x002B
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_QUERYDRAGICON 0x0037
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
// WM_KEYFIRST and WM_KEYLAST are bounds and not messages of their own; given as first and last to
// GetMessage or PeekMessage they select keyboard input alone.
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_KEYLAST 0x0108
#define WM_INITDIALOG 0x0110
// Win16 packing: wParam is the id, the low word of lParam the control's window and the high word
// its notification code. A menu choice has a zero window. Code written for 32-bit Windows looks
// for the code in wParam and would miss it here.
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
// In Win16 wParam is the SB_ code alone, while lParam carries the thumb position in its low word
// and the scroll bar control, if there is one, in its high word.
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_MENUCHAR 0x0120
#define WM_ENTERIDLE 0x0121
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
// The mouse range runs from 0x0200 to 0x0209, so WM_PARENTNOTIFY, next at 0x0210, stays outside
// it.
#define WM_MOUSELAST 0x0209
#define WM_PARENTNOTIFY 0x0210
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_UNDO 0x0304
// Numbers from here up belong to the window's class, so one number has several meanings: WM_USER +
// 0 is EM_GETSEL to an edit, BM_GETCHECK to a button, STM_SETICON to a static and DM_GETDEFID to a
// dialog. Sending one to the wrong kind of window does something else entirely.
#define WM_USER 0x0400

// This platform's own: what a window that shows a long table through a few rows of child
// windows tells assistive technology of all its rows. lParam points to an ACCESSTABLE; the
// window fills in what its what asks and returns TRUE. DefWindowProc returns FALSE: no table.
// The platform's own numbers, from 0x03F0 up, each once: WM_W16_COMPOSITION (w16ime.h) 0x03F0.
#define WM_ACCESSTABLE 0x03F1
#define ACCT_SIZE 1   /* rows, columns, firstShown, shown */
#define ACCT_CELL 2   /* of row, column: text (a column's name for row -1), check, window */
typedef struct tagACCESSTABLE {
    // The caller sets this first, as it decides which other fields count. For ACCT_CELL it also
    // sets row, column, text and size, and the window answers through the buffer and the remaining
    // fields.
    UINT what;
    // This is the compiler's long and not LONG, so its width follows the host. With firstShown 20
    // and shown 5, rows 20 to 24 are the ones that have child windows.
    long rows, firstShown;   /* every row; the first one shown */
    int columns, shown;      /* how many rows are shown */
    // Signed, because -1 asks for the column's name instead of a cell.
    long row;
    int column;
    // The buffer belongs to the caller. Big5 characters may take two bytes, so text cut to fit
    // size must not end between the two halves of one.
    LPSTR text;              /* where the cell's text goes (Big5), size bytes */
    int size;
    BOOL check, checked;     /* the cell is a check box, and checked */
    HWND window;             /* the child window showing the cell; 0 while not shown */
} ACCESSTABLE;

// ---- control messages and notifications (Win16 numbering, from WM_USER) ----------------------
#define EM_GETSEL (WM_USER + 0)
// In Win16 lParam holds the start in its low word and the end in its high word. MAKELONG(0, -1),
// bits 0xFFFF0000, selects all the text.
#define EM_SETSEL (WM_USER + 1)
#define EM_GETRECT (WM_USER + 2)
#define EM_SETRECT (WM_USER + 3)
#define EM_SETRECTNP (WM_USER + 4)
#define EM_LINESCROLL (WM_USER + 6)
#define EM_GETMODIFY (WM_USER + 8)
#define EM_SETMODIFY (WM_USER + 9)
#define EM_GETLINECOUNT (WM_USER + 10)
#define EM_LINEINDEX (WM_USER + 11)
#define EM_LINELENGTH (WM_USER + 17)
#define EM_REPLACESEL (WM_USER + 18)
// In Windows the first WORD of the buffer tells the edit how many bytes it may copy, and the
// copied line has no terminator. Set the size before sending and end the string at the returned
// length.
#define EM_GETLINE (WM_USER + 20)
#define EM_LIMITTEXT (WM_USER + 21)
#define EM_CANUNDO (WM_USER + 22)
#define EM_UNDO (WM_USER + 23)
#define EM_FMTLINES (WM_USER + 24)
#define EM_LINEFROMCHAR (WM_USER + 25)
#define EM_SETPASSWORDCHAR (WM_USER + 28)
#define EM_EMPTYUNDOBUFFER (WM_USER + 29)
#define EM_SETREADONLY (WM_USER + 31)

// The EN_ codes arrive at the parent in the high word of WM_COMMAND's lParam. EN_CHANGE is also
// sent when the program itself sets the text, so a handler that does so needs a guard against
// calling itself.
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501
#define EN_HSCROLL 0x0601
#define EN_VSCROLL 0x0602

#define BM_GETCHECK (WM_USER + 0)
#define BM_SETCHECK (WM_USER + 1)
#define BM_GETSTATE (WM_USER + 2)
#define BM_SETSTATE (WM_USER + 3)
#define BM_SETSTYLE (WM_USER + 4)
#define BN_CLICKED 0
#define BN_PAINT 1
#define BN_HILITE 2
#define BN_UNHILITE 3
#define BN_DISABLE 4
#define BN_DOUBLECLICKED 5

#define STM_SETICON (WM_USER + 0)
#define STM_GETICON (WM_USER + 1)

#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
// The mark in the high word of DM_GETDEFID's answer that shows a default button exists, its id
// being in the low word. With IDOK as default the answer is 0x534B0001.
#define DC_HASDEFID 0x534B

#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6

// ---- window and class styles -----------------------------------------------------------------
#define WS_OVERLAPPED 0x00000000L
// The top bit makes a popup's style negative when GetWindowLong returns it as a LONG. Test it with
// & and not with a comparison.
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// Two bits, equal to WS_BORDER | WS_DLGFRAME. A window with a mere border passes style &
// WS_CAPTION, so a caption has to be tested with (style & WS_CAPTION) == WS_CAPTION.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
// The same bit as WS_GROUP, just as WS_MAXIMIZEBOX is the same as WS_TABSTOP. For a child control
// the bits concern keyboard movement in a dialog; for a framed window they concern the caption's
// buttons.
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
// The sum is 0x00CF0000. WS_OVERLAPPED contributes nothing, being 0, so the overlapped kind is
// recognised by the absence of WS_POPUP and WS_CHILD.
#define WS_OVERLAPPEDWINDOW \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_CHILDWINDOW WS_CHILD
#define WS_TILEDWINDOW WS_OVERLAPPEDWINDOW

#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_ACCEPTFILES 0x00000010L
#define WS_EX_TRANSPARENT 0x00000020L

#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_KEYCVTWINDOW 0x0004
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOKEYCVT 0x0100
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_BYTEALIGNCLIENT 0x1000
#define CS_BYTEALIGNWINDOW 0x2000
#define CS_GLOBALCLASS 0x4000

// The low word of a style belongs to the window's class, the high word to the WS_ flags.
// ES_MULTILINE, BS_RADIOBUTTON and SS_BLACKRECT all have the value 4, so a low bit means nothing
// until the class is known.
#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_OEMCONVERT 0x0400L
#define ES_READONLY 0x0800L
#define ES_WANTRETURN 0x1000L

// The button kinds are numbers in the low four bits, not flags: BS_AUTOCHECKBOX, 3, has the bit of
// BS_DEFPUSHBUTTON, 1, without being one. Compare style & 0x0F with the kind; BS_LEFTTEXT is a
// true flag on top.
#define BS_PUSHBUTTON 0x00L
#define BS_DEFPUSHBUTTON 0x01L
#define BS_CHECKBOX 0x02L
#define BS_AUTOCHECKBOX 0x03L
#define BS_RADIOBUTTON 0x04L
#define BS_3STATE 0x05L
#define BS_AUTO3STATE 0x06L
#define BS_GROUPBOX 0x07L
#define BS_USERBUTTON 0x08L
#define BS_AUTORADIOBUTTON 0x09L
#define BS_OWNERDRAW 0x0BL
#define BS_LEFTTEXT 0x20L

// The static kinds, too, are numbers that must be masked out and compared whole: SS_ICON, 3,
// contains the bits of both SS_CENTER and SS_RIGHT. SS_NOPREFIX is a flag added to a kind.
#define SS_LEFT 0x00L
#define SS_CENTER 0x01L
#define SS_RIGHT 0x02L
#define SS_ICON 0x03L
#define SS_BLACKRECT 0x04L
#define SS_GRAYRECT 0x05L
#define SS_WHITERECT 0x06L
#define SS_BLACKFRAME 0x07L
#define SS_GRAYFRAME 0x08L
#define SS_WHITEFRAME 0x09L
#define SS_SIMPLE 0x0BL
#define SS_LEFTNOWORDWRAP 0x0CL
#define SS_NOPREFIX 0x80L
#define SS_EDITCONTROL 0x2000L   // DrawText's DT_EDITCONTROL: long words are broken

#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L

// Extra bytes a dialog's window keeps for itself, the DWL_ slots among them. A program's own
// dialog class must set cbWndExtra to at least this and put its own data from offset 30 on.
#define DLGWINDOWEXTRA 30

// ---- ShowWindow, SetWindowPos, GetWindow ----------------------------------------------------
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9

// The SWP_NO flags name arguments to be ignored. To move a window and keep its size and place in
// the stack, pass SWP_NOSIZE | SWP_NOZORDER, which is 0x0005; a forgotten SWP_NOSIZE shrinks it to
// the cx and cy given.
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_DRAWFRAME SWP_FRAMECHANGED
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOREPOSITION SWP_NOOWNERZORDER

#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
// The same value as HWND_BROADCAST. It means topmost as SetWindowPos's insertAfter, and all
// top-level windows as the target of a message.
#define HWND_TOPMOST ((HWND)0xFFFF)
#define HWND_NOTOPMOST ((HWND)0xFFFE)
#define HWND_DESKTOP ((HWND)0)
#define HWND_BROADCAST ((HWND)0xFFFF)

#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

// Negative indexes name the system's own fields, while those from 0 up are byte offsets into the
// window's extra bytes. GWL_ names go with the Long functions and GWW_ names with the Word
// functions.
#define GWL_WNDPROC (-4)
#define GWW_HINSTANCE (-6)
#define GWW_HWNDPARENT (-8)
#define GWW_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
// The DWL_ slots are byte offsets four apart, each holding a LONG. A dialog procedure that must
// return more than handled or not handled stores the value here and returns TRUE.
#define DWL_MSGRESULT 0
#define DWL_DLGPROC 4
#define DWL_USER 8

// These reach the class and not the single window, so setting one affects the other windows of
// that class as well.
#define GCW_HBRBACKGROUND (-10)
#define GCW_HCURSOR (-12)
#define GCW_HICON (-14)
#define GCW_HMODULE (-16)
#define GCW_CBWNDEXTRA (-18)
#define GCW_CBCLSEXTRA (-20)
#define GCL_WNDPROC (-24)
#define GCW_STYLE (-26)

#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

#define MA_ACTIVATE 1
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3

#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// ---- non-client hit codes and system commands ----------------------------------------------
#define HTERROR (-2)
// Negative codes survive in an LRESULT, but packed into a word, as in WM_SETCURSOR's lParam, -1
// reads as 65535. Cast the word to int16_t before comparing.
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTGROWBOX 4
#define HTSIZE HTGROWBOX
#define HTMENU 5
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTMINBUTTON 8
#define HTREDUCE HTMINBUTTON
#define HTMAXBUTTON 9
#define HTZOOM HTMAXBUTTON
// The eight sizing edges and corners run without a gap from HTLEFT, 10, to HTBOTTOMRIGHT, 17, so
// one range test finds them all.
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18

// In Windows the low four bits of WM_SYSCOMMAND's wParam are used internally, so mask before
// comparing: 0xF003 & 0xFFF0 is SC_SIZE.
#define SC_SIZE 0xF000
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_NEXTWINDOW 0xF040
#define SC_PREVWINDOW 0xF050
#define SC_CLOSE 0xF060
#define SC_VSCROLL 0xF070
#define SC_HSCROLL 0xF080
#define SC_MOUSEMENU 0xF090
#define SC_KEYMENU 0xF100
#define SC_ARRANGE 0xF110
#define SC_RESTORE 0xF120
#define SC_TASKLIST 0xF130

// ---- scroll bars ---------------------------------------------------------------------------
#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3
// From here on the SB_ names are the codes of scroll messages, while the four before name a bar.
// The values overlap: 1 is SB_VERT as a bar argument and SB_LINEDOWN as a code.
#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8

// ---- system metrics and colours ------------------------------------------------------------
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CYKANJIWINDOW 18
#define SM_MOUSEPRESENT 19
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_DEBUG 22
#define SM_SWAPBUTTON 23
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXMINTRACK 34
#define SM_CYMINTRACK 35
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_DBCSENABLED 42

// By the Windows convention a system colour used as a class background is given as the index plus
// 1, because COLOR_SCROLLBAR is 0 and would otherwise look like no brush.
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20

// ---- keys and mouse ------------------------------------------------------------------------
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SELECT 0x29
#define VK_PRINT 0x2A
#define VK_EXECUTE 0x2B
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_HELP 0x2F
// The digits follow each other, so digit n is VK_NUMPAD0 + n: 5 is 0x65. In Windows the letters
// and upper digits have no names here because their codes are the ASCII capitals and digits.
#define VK_NUMPAD0 0x60
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
// Function key n is VK_F1 + n - 1; F10 is 0x79.
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91

#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

#define FVIRTKEY TRUE
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

// Returned in answer to WM_GETDLGCODE and combined with |, these tell the dialog's keyboard
// handling which keys to leave to the control.
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// ---- menus ---------------------------------------------------------------------------------
#define MF_INSERT 0x0000
// Values are shared between uses: 0x0080 is MF_CHANGE, MF_HILITE and MF_END, 0x0100 is MF_APPEND
// and MF_OWNERDRAW, and 0x0200 is MF_DELETE and MF_USECHECKBITMAPS. The call a flag is passed to
// decides what it means.
#define MF_CHANGE 0x0080
#define MF_APPEND 0x0100
#define MF_DELETE 0x0200
#define MF_REMOVE 0x1000
// Zero, like MF_ENABLED, MF_UNCHECKED and MF_STRING, so none of these can be found with &. Test
// for the absence of the opposite flag, here MF_BYPOSITION.
#define MF_BYCOMMAND 0x0000
#define MF_BYPOSITION 0x0400
#define MF_SEPARATOR 0x0800
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008
#define MF_USECHECKBITMAPS 0x0200
#define MF_STRING 0x0000
#define MF_BITMAP 0x0004
#define MF_OWNERDRAW 0x0100
#define MF_POPUP 0x0010
#define MF_MENUBARBREAK 0x0020
#define MF_MENUBREAK 0x0040
#define MF_UNHILITE 0x0000
#define MF_HILITE 0x0080
#define MF_SYSMENU 0x2000
#define MF_HELP 0x4000
#define MF_MOUSESELECT 0x8000
#define MF_END 0x0080

// ---- message boxes -------------------------------------------------------------------------
#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_RETRYCANCEL 0x0005
// A box's style is made of separate fields, each holding a number. MB_YESNO | MB_ICONQUESTION |
// MB_DEFBUTTON2 is 0x0124: this mask yields 4, MB_ICONMASK 0x20 and MB_DEFMASK 0x0100. Testing
// single bits fails, as MB_ICONEXCLAMATION contains MB_ICONHAND.
#define MB_TYPEMASK 0x000F
#define MB_ICONHAND 0x0010
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK 0x0040
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x00F0
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_DEFMASK 0x0F00
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_TASKMODAL 0x2000
#define MB_NOFOCUS 0x8000

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// ---- resources: cursors and icons ----------------------------------------------------------
#define IDC_ARROW MAKEINTRESOURCE(32512)
// The number is the same as IDI_HAND's; the IDC_ and IDI_ ranges overlap, and what tells them
// apart is whether LoadCursor or LoadIcon receives the name.
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZE MAKEINTRESOURCE(32640)
#define IDC_ICON MAKEINTRESOURCE(32641)
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)

// ---- clipboard, help -----------------------------------------------------------------------
#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_OEMTEXT 7

#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_CONTENTS 0x0003
#define HELP_HELPONHELP 0x0004
#define HELP_KEY 0x0101

// ---- global memory and files ---------------------------------------------------------------
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
// GHND comes to 0x0042 and GPTR to 0x0040, GMEM_FIXED being 0. A handle has 16 bits here, so even
// a fixed block is reached through GlobalLock and not by casting the handle.
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
// The sharing modes are numbers in one field and not separate flags: OF_SHARE_DENY_READ, 0x30,
// contains the bits of both modes before it. Combine one of them with one access mode.
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040
#define OF_PARSE 0x0100
#define OF_DELETE 0x0200
#define OF_VERIFY 0x0400
#define OF_CANCEL 0x0800
#define OF_CREATE 0x1000
#define OF_PROMPT 0x2000
#define OF_EXIST 0x4000
#define OF_REOPEN 0x8000

// Being macros, READ, WRITE and, further down, ERROR replace those words in any code that comes
// after, enumerators of other libraries included. Include such headers before this one.
#define READ 0
#define WRITE 1
#define READ_WRITE 2

// ---- GDI -----------------------------------------------------------------------------------
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16

// The third byte is the truth table of the operation, with the source as 0xCC, the destination as
// 0xAA and the brush as 0xF0. SRCAND is 0xCC & 0xAA, hence 0x88, and PATINVERT is 0xF0 ^ 0xAA,
// hence 0x5A.
#define SRCCOPY 0x00CC0020L
#define SRCPAINT 0x00EE0086L
#define SRCAND 0x008800C6L
#define SRCINVERT 0x00660046L
#define SRCERASE 0x00440328L
#define NOTSRCCOPY 0x00330008L
#define MERGECOPY 0x00C000CAL
#define PATCOPY 0x00F00021L
#define PATINVERT 0x005A0049L
#define DSTINVERT 0x00550009L
#define BLACKNESS 0x00000042L
#define WHITENESS 0x00FF0062L

#define TRANSPARENT 1
#define OPAQUE 2

#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_NULL 5
#define BS_SOLID 0
// Brush styles share the BS_ prefix with button styles, and 1 is also BS_DEFPUSHBUTTON. These
// belong in LOGBRUSH's lbStyle.
#define BS_NULL 1
#define BS_HOLLOW BS_NULL

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define CHINESEBIG5_CHARSET 136
#define OEM_CHARSET 255
#define OUT_DEFAULT_PRECIS 0
#define OUT_TT_PRECIS 4
#define OUT_TT_ONLY_PRECIS 7
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30

// An error and an empty region are different answers: NULLREGION, 1, means that nothing is left to
// draw, so testing the result for nonzero does not show that anything is visible.
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3

#define DT_TOP 0x0000
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
// In Windows DT_VCENTER and DT_BOTTOM take effect together with DT_SINGLELINE. Text centred both
// ways needs DT_CENTER | DT_VCENTER | DT_SINGLELINE, which is 0x0025.
#define DT_VCENTER 0x0004
#define DT_BOTTOM 0x0008
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
#define DT_EXPANDTABS 0x0040
#define DT_TABSTOP 0x0080
#define DT_NOCLIP 0x0100
#define DT_EXTERNALLEADING 0x0200
// Nothing is drawn with this flag; the rectangle is resized to hold the text. Measure with the
// same other flags and font as the later drawing, or the sizes will differ.
#define DT_CALCRECT 0x0400
#define DT_NOPREFIX 0x0800
#define DT_EDITCONTROL 0x2000   // a word wider than the line is broken, as an edit breaks it

// ---- KERNEL --------------------------------------------------------------------------------
int GetModuleFileName(HINSTANCE hInstance, LPSTR lpFilename, int nSize);
HINSTANCE GetModuleHandle(LPCSTR lpModuleName);
DWORD GetVersion();
UINT GetWindowsDirectory(LPSTR lpBuffer, UINT uSize);
UINT GetSystemDirectory(LPSTR lpBuffer, UINT uSize);
// Milliseconds in 32 bits wrap after about 49.7 days. Subtract and then compare, as the unsigned
// difference stays right across the wrap: 0x00000010 - 0xFFFFFFF0 is 32.
DWORD GetTickCount();
DWORD GetCurrentTime();
void Yield();
void FatalExit(int code);

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
// The block may move, so pointers from an earlier GlobalLock must be fetched again. Keep the old
// handle until the result is known to be nonzero, because in Windows a failure leaves the old
// block allocated.
HGLOBAL GlobalReAlloc(HGLOBAL h, DWORD bytes, UINT flags);
// Success is reported as 0 and failure as the handle itself, the reverse of what an if statement
// suggests.
HGLOBAL GlobalFree(HGLOBAL h);
void* GlobalLock(HGLOBAL h);
BOOL GlobalUnlock(HGLOBAL h);
DWORD GlobalSize(HGLOBAL h);
UINT GlobalFlags(HGLOBAL h);   // low byte: lock count

HFILE OpenFile(LPCSTR lpFileName, OFSTRUCT* lpReOpenBuff, UINT style);
HFILE _lopen(LPCSTR lpPathName, int readWrite);
HFILE _lcreat(LPCSTR lpPathName, int attribute);
// The count is 16 bits wide, so one call moves less than 64 KB, and asking for 65536 asks for 0.
// Read larger files in a loop and stop when fewer bytes than requested come back.
UINT _lread(HFILE hFile, void* buffer, UINT bytes);
UINT _lwrite(HFILE hFile, const void* buffer, UINT bytes);
LONG _llseek(HFILE hFile, LONG offset, int origin);
HFILE _lclose(HFILE hFile);

// The default is an int but the result a UINT: a default of -1 comes back as 65535, so compare
// with (UINT)-1 to notice a missing entry.
UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue);
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR out, int size);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file);
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR out, int size,
                            LPCSTR file);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

// No size is passed, so dst must have room for src and its terminator; lstrcat needs room for both
// texts together.
LPSTR lstrcpy(LPSTR dst, LPCSTR src);
LPSTR lstrcat(LPSTR dst, LPCSTR src);
// Counts bytes and not characters: a Big5 character of two bytes adds 2.
int lstrlen(LPCSTR s);
int lstrcmp(LPCSTR a, LPCSTR b);
int lstrcmpi(LPCSTR a, LPCSTR b);
LPSTR AnsiUpper(LPSTR s);
LPSTR AnsiLower(LPSTR s);
// In Big5 the second byte of a character may equal an ASCII code such as the backslash. A
// byte-by-byte search for a separator must therefore test each byte with this and skip the one
// after a lead byte.
BOOL IsDBCSLeadByte(BYTE b);
LPSTR AnsiNext(LPCSTR p);
// Needs the start of the text because a byte alone does not show whether it is the second half of
// a character; that can be told by walking forward from a known boundary.
LPSTR AnsiPrev(LPCSTR start, LPCSTR p);
// Bounded as the real platform bounds them: at most 1024 bytes are written, terminator included.
int wsprintf(LPSTR out, LPCSTR format, ...);
int wvsprintf(LPSTR out, LPCSTR format, va_list args);
// In Windows the product is kept in more than 32 bits and the quotient rounded to nearest, with -1
// for a zero denominator. MulDiv(11, 96, 72) is 14.67 and gives 15, where integer division gives
// 14.
int MulDiv(int number, int numerator, int denominator);

// ---- USER: classes and windows -------------------------------------------------------------
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(LPCSTR className, HINSTANCE hInstance);
BOOL GetClassInfo(HINSTANCE hInstance, LPCSTR className, WNDCLASS* out);
int GetClassName(HWND hwnd, LPSTR out, int size);
WORD GetClassWord(HWND hwnd, int index);
WORD SetClassWord(HWND hwnd, int index, WORD value);
LONG GetClassLong(HWND hwnd, int index);
LONG SetClassLong(HWND hwnd, int index, LONG value);

// For a WS_CHILD window the menu argument carries the control's id, the one GetDlgItem finds and
// WM_COMMAND reports. WM_CREATE is handled before this returns, so the caller's variable for the
// handle is not yet set at that time.
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE hInstance, void* param);
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE hInstance,
                    void* param);
// With 32-bit ints this is +32768 and not the -32768 of a 16-bit int. A value that has passed
// through a short no longer equals it.
#define CW_USEDEFAULT ((int)0x8000)
BOOL DestroyWindow(HWND hwnd);
// Returns whether the window was visible before, not whether the call succeeded.
BOOL ShowWindow(HWND hwnd, int cmdShow);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
HWND GetParent(HWND hwnd);
HWND SetParent(HWND child, HWND newParent);
HWND GetWindow(HWND hwnd, UINT cmd);
HWND GetTopWindow(HWND hwnd);
HWND GetDesktopWindow();
HWND FindWindow(LPCSTR className, LPCSTR windowName);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
void SetWindowText(HWND hwnd, LPCSTR text);
// The size includes the terminator, so a buffer for the whole text needs GetWindowTextLength plus
// 1 bytes.
int GetWindowText(HWND hwnd, LPSTR out, int size);
int GetWindowTextLength(HWND hwnd);
// In Windows this answers in screen coordinates, while GetClientRect starts at 0, 0. To place a
// child from it, convert the corners with the parent's ScreenToClient.
void GetWindowRect(HWND hwnd, RECT* out);
void GetClientRect(HWND hwnd, RECT* out);
void ClientToScreen(HWND hwnd, POINT* pt);
void ScreenToClient(HWND hwnd, POINT* pt);
HWND WindowFromPoint(POINT pt);
HWND ChildWindowFromPoint(HWND parent, POINT pt);
void MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
// The restored rectangle (rcNormalPosition) as well as the minimized or maximized state.
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement);
// A client rectangle grown to the window rectangle that holds it, for a window of that style.
void AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
void AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
void BringWindowToTop(HWND hwnd);
HWND GetLastActivePopup(HWND hwnd);
// Carries 32 bits, so a pointer kept in extra bytes this way loses its upper half on a 64-bit
// host; keep a handle or an index there instead.
LONG GetWindowLong(HWND hwnd, int index);
LONG SetWindowLong(HWND hwnd, int index, LONG value);
WORD GetWindowWord(HWND hwnd, int index);
WORD SetWindowWord(HWND hwnd, int index, WORD value);
// Pointer-sized slots: a window procedure does not fit in a LONG on this machine.
WNDPROC GetWindowProc(HWND hwnd);
// Returns the procedure it replaces. A subclass must keep that value and pass the messages it does
// not handle to it through CallWindowProc, or the control loses its own behaviour.
WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc);
int GetSystemMetrics(int index);
DWORD GetSysColor(int index);
BOOL EnumWindows(BOOL (*proc)(HWND, LPARAM), LPARAM lParam);
BOOL EnumChildWindows(HWND parent, BOOL (*proc)(HWND, LPARAM), LPARAM lParam);

// ---- USER: messages ------------------------------------------------------------------------
BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last);
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT removeFlags);
// In Windows it turns key presses into WM_CHAR messages, so it comes before DispatchMessage in the
// loop. Messages already taken by TranslateAccelerator or IsDialogMessage should go to neither.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
// Returns before the message is handled, so a pointer in lParam must not refer to a local of the
// caller. SendMessage waits for the answer and has no such limit.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
BOOL WaitMessage();
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL InSendMessage();
DWORD GetMessagePos();
LONG GetMessageTime();
// The interval has 16 bits, about 65.5 seconds at most. Asking for 120000 sets 54464; longer waits
// have to count several ticks.
UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT id);

// ---- USER: focus, activation, input --------------------------------------------------------
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
HWND SetCapture(HWND hwnd);
void ReleaseCapture();
HWND GetCapture();
int GetKeyState(int vk);
int GetAsyncKeyState(int vk);
void GetCursorPos(POINT* pt);
void SetCursorPos(int x, int y);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR name);
// There is one caret for the whole system in Windows, so a window makes it on WM_SETFOCUS and
// destroys it on WM_KILLFOCUS. HideCaret calls add up and need as many ShowCaret calls.
void CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
void DestroyCaret();
void ShowCaret(HWND hwnd);
void HideCaret(HWND hwnd);
void SetCaretPos(int x, int y);
void GetCaretPos(POINT* pt);
void MessageBeep(UINT type);

// ---- USER: painting and scroll bars --------------------------------------------------------
void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
void ValidateRect(HWND hwnd, const RECT* rect);
// The platform has no region objects: region must be 0 (the rectangle, or the whole window).
BOOL RedrawWindow(HWND hwnd, const RECT* update, HRGN region, UINT flags);
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
void UpdateWindow(HWND hwnd);
// For use inside WM_PAINT: it validates the update region, and EndPaint must follow on every path.
// Elsewhere use GetDC with ReleaseDC, which leaves the region alone.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
void EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
HDC GetDC(HWND hwnd);          // GetDC(NULL) is the whole screen
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
void ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect);
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
void SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
void GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos);
void ShowScrollBar(HWND hwnd, int bar, BOOL show);
BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
void InvertRect(HDC hdc, const RECT* rect);
void DrawFocusRect(HDC hdc, const RECT* rect);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format);

// ---- USER: rectangles ----------------------------------------------------------------------
void SetRect(RECT* r, int left, int top, int right, int bottom);
void SetRectEmpty(RECT* r);
void CopyRect(RECT* dst, const RECT* src);
void InflateRect(RECT* r, int dx, int dy);
void OffsetRect(RECT* r, int dx, int dy);
BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b);
// In Windows the result is smaller than a only if b covers it fully in one direction, since what
// remains must be a rectangle: cutting a corner or a hole leaves a unchanged.
BOOL SubtractRect(RECT* dst, const RECT* a, const RECT* b);
BOOL IsRectEmpty(const RECT* r);
// A point on the right or bottom edge is outside, so adjoining rectangles never both claim it. The
// rectangle is passed by pointer, the point by value.
BOOL PtInRect(const RECT* r, POINT pt);
BOOL EqualRect(const RECT* a, const RECT* b);

// ---- USER: menus, accelerators -------------------------------------------------------------
HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
HMENU LoadMenu(HINSTANCE hInstance, LPCSTR name);
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetSubMenu(HMENU menu, int position);
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
// The result is unsigned, so the -1 Windows gives for a missing item reads as 65535, a value with
// every flag set. Check for it before testing flags.
UINT GetMenuState(HMENU menu, UINT id, UINT flags);
int GetMenuString(HMENU menu, UINT id, LPSTR out, int size, UINT flags);
BOOL AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR text);   // MF_POPUP: id is the HMENU
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR text);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
// Takes the item out but leaves its popup alive for reuse, whereas DeleteMenu destroys the popup
// too. A popup removed this way and not attached again must be destroyed with DestroyMenu.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL CheckMenuItem(HMENU menu, UINT id, UINT flags);   // returns the previous state, -1 if none
BOOL EnableMenuItem(HMENU menu, UINT id, UINT flags);
void DrawMenuBar(HWND hwnd);
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT* rect);
HACCEL LoadAccelerators(HINSTANCE hInstance, LPCSTR name);
int TranslateAccelerator(HWND hwnd, HACCEL accel, MSG* msg);

// ---- USER: dialogs and message boxes -------------------------------------------------------
HWND CreateDialog(HINSTANCE hInstance, LPCSTR templateName, HWND owner, DLGPROC proc);
HWND CreateDialogParam(HINSTANCE hInstance, LPCSTR templateName, HWND owner, DLGPROC proc,
                       LPARAM init);
// Runs its own message loop and returns the value given to EndDialog; in Windows -1 means that the
// dialog could not be made, so do not take any nonzero result for IDOK.
int DialogBox(HINSTANCE hInstance, LPCSTR templateName, HWND owner, DLGPROC proc);
int DialogBoxParam(HINSTANCE hInstance, LPCSTR templateName, HWND owner, DLGPROC proc,
                   LPARAM init);
// Ends a modal dialog. One made with CreateDialog is closed with DestroyWindow, as it has no loop
// waiting for a result.
void EndDialog(HWND dialog, int result);
BOOL IsDialogMessage(HWND dialog, MSG* msg);
// For the window procedure of a program's own dialog class. In Windows it calls the dialog
// procedure itself, so calling it from that procedure would recurse.
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
int GetDlgItemText(HWND dialog, int id, LPSTR out, int size);
void SetDlgItemText(HWND dialog, int id, LPCSTR text);
// A field that is empty or not a number gives 0, so translated is what tells it from a real 0.
// With isSigned, -5 comes back as 65531; cast the result to int16_t.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
void CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
void CheckRadioButton(HWND dialog, int first, int last, int check);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
// Dialog units are scaled by the dialog's font: pixels are x times the character width over 4 and
// y times its height over 8. With an 8 by 16 cell, 40 by 14 units become 80 by 28 pixels.
void MapDialogRect(HWND dialog, RECT* rect);
DWORD GetDialogBaseUnits();
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);

// ---- USER: clipboard -----------------------------------------------------------------------
BOOL OpenClipboard(HWND hwnd);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// The order is OpenClipboard, EmptyClipboard, this, CloseClipboard. In Windows the handle then
// belongs to the clipboard, so the program must not free it or keep it locked.
HANDLE SetClipboardData(UINT format, HANDLE data);
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);

// ---- USER: resources -----------------------------------------------------------------------
int LoadString(HINSTANCE hInstance, UINT id, LPSTR out, int size);
HICON LoadIcon(HINSTANCE hInstance, LPCSTR name);
HBITMAP LoadBitmap(HINSTANCE hInstance, LPCSTR name);

// ---- GDI -----------------------------------------------------------------------------------
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
// Returns the object that was selected before. Keep it and select it back before deleting yours,
// because an object still selected into a DC must not be deleted.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);
BOOL DeleteObject(HGDIOBJ obj);
int GetObject(HGDIOBJ obj, int size, void* out);
HGDIOBJ GetStockObject(int index);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb);
HPEN CreatePen(int style, int width, COLORREF color);
HFONT CreateFontIndirect(const LOGFONT* lf);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR face);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// In Windows a new memory DC holds a one-pixel monochrome bitmap, so asking for compatibility with
// it gives a monochrome bitmap. Pass the screen or window DC to get colour.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count);
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                const int* dx);
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004
DWORD GetTextExtent(HDC hdc, LPCSTR text, int count);   // MAKELONG(width, height)
// Unlike GetTextExtent, which packs both sizes into 16-bit halves, this returns full ints and
// suits text wider than 65535 units.
BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE* size);
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm);
DWORD MoveTo(HDC hdc, int x, int y);
BOOL LineTo(HDC hdc, int x, int y);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, int sw,
                int sh, DWORD rop);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC hdc, int x, int y);
int GetClipBox(HDC hdc, RECT* rect);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int SaveDC(HDC hdc);
// Takes the number SaveDC returned, or in Windows -1 for the latest save. It brings back the
// selected objects, colours, origins and clipping together, which is also the way to undo
// IntersectClipRect.
BOOL RestoreDC(HDC hdc, int saved);
DWORD SetWindowOrg(HDC hdc, int x, int y);
// Returns the previous origin packed as two words. Negative coordinates need sign extension from
// int16_t before they are passed back to restore it.
DWORD SetViewportOrg(HDC hdc, int x, int y);
DWORD GetViewportOrg(HDC hdc);
int GetDeviceCaps(HDC hdc, int index);
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define LOGPIXELSX 88
#define LOGPIXELSY 90
int AddFontResource(LPCSTR file);
BOOL RemoveFontResource(LPCSTR file);
BOOL CreateScalableFontResource(UINT hidden, LPCSTR resourceFile, LPCSTR fontFile,
                                LPCSTR currentPath);

// ---- SHELL ---------------------------------------------------------------------------------
UINT WinExec(LPCSTR commandLine, UINT cmdShow);
BOOL WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, DWORD data);
HICON ExtractIcon(HINSTANCE instance, LPCSTR exeFileName, UINT iconIndex);

// The program's entry point, written by each program; the platform's main() calls it.
int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR cmdLine, int cmdShow);
