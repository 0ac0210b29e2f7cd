#pragma once

// Whether two paths name one file. Texts that are equal but for case do, and are answered without touching the disk.
// Otherwise the short names decide, or failing those the long names, or failing those the final paths of the opened
// files. Paths are not redirected, and a null path names no file.
bool IsSameFile(const char* a, const char* b);
