// The project's dialog layer on Motif: a modal file choice and a message box.
// Without a display the file choice gives none and the message goes to stderr.
#pragma once

// Records an option; "MASK" with "USER": the file filter is the mask passed.
void swgopt(const char* value, const char* option);
// Modal file-selection dialog; a newly allocated path, or nullptr.
char* dwgfil(const char* label, const char* deflt, const char* mask);
// Modal message box; each "|" starts a new line.
void dwgmsg(const char* text);

// The routine that ends the run when the dialogs' display connection is lost;
// it must not return. Without one, Xlib reports the loss and ends the process.
void dlg_set_display_lost(void (*lost)(const char* display));
