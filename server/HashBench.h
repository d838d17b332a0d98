#pragma once
// `korvel-club hash-bench`: what a password hash costs on this machine, for the work factors worth
// considering, and how many checks a second the hasher pool gives with the one the club uses.

namespace korvel::club {

int RunHashBench();

}  // namespace korvel::club
