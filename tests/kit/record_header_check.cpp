// The record header's compile check (record_header_check.c) as C++.
#include "record_header_check.c"
