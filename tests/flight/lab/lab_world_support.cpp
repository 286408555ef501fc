// apps/lab/LabWorld.cpp compiled into the flight tests, so that they run the very code the lab runs.
#include "apps/lab/LabWorld.cpp"
