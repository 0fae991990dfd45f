// Identifiers of the program's resources, controls and private messages.
#pragma once

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_MAIN_DIALOG 102
#define IDR_MAINFRAME 128

#define IDC_MONITOR_OFF 1000
#define IDC_MONITOR_OFF_LOCK 1001
#define IDC_FORCE_SHUTDOWN 1002
#define IDC_FORCE_RESTART 1003
#define IDC_HOMEPAGE_LINK 1001

// System-menu command of the About entry; the system keeps the low four bits of
// system-menu commands for itself.
#define IDM_ABOUTBOX 0x0010

// Callback message of the notification-area icon (WM_USER + 1234).
#define WM_TRAY_NOTIFY 0x08D2

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
