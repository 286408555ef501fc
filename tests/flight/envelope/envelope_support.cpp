// The flight lab's envelope code (apps/lab/Envelope.cpp), compiled into the
// flight tests so that envelope_test.cpp runs the very report the lab prints.
#include "apps/lab/Envelope.cpp"
