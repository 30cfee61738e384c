// Preloaded into ippeveprinter by the printer tests: the test machine has no Avahi daemon,
// and ippeveprinter refuses to start when it cannot announce itself. These stand-ins accept
// every announcement and do nothing; the tests reach the printer by its loopback address.
// Built without sanitizers: it is loaded into a program that has none.

namespace {
int gFalsoAvahi;
}

extern "C" {
void* avahi_client_new() {
    return &gFalsoAvahi;
}
void avahi_client_free() {}
void* avahi_entry_group_new() {
    return &gFalsoAvahi;
}
int avahi_entry_group_add_service_strlst() {
    return 0;
}
int avahi_entry_group_add_service_subtype() {
    return 0;
}
int avahi_entry_group_add_record() {
    return 0;
}
int avahi_entry_group_commit() {
    return 0;
}
int avahi_entry_group_reset() {
    return 0;
}
int avahi_entry_group_free() {
    return 0;
}
}
