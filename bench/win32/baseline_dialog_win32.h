// Resource ids of the baseline dialog, shared by its code and its template.
#pragma once

#define IDD_BASELINE 100
#define IDC_BASELINE_EDIT 1000
