#!/bin/sh
# An agent behind a login script that prints a greeting first.
printf 'Welcome to the test host\n'
exec cat >/dev/null
