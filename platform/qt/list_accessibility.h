// Screen readers and the program's list boxes. The toolkit's own report of a
// list names it but leaves out the text it is labelled by; this adds that
// relation and leaves the rest of the report, entries and selection, to the
// toolkit.
#pragma once

// Takes effect for every list created from then on; once is enough.
void ReportListLabels();
