// Whether the standard streams are terminals: the console front end asks questions and draws
// progress only where a person is looking.
#pragma once

namespace nemra {

bool StdinIsTerminal();
bool StderrIsTerminal();

}  // namespace nemra
