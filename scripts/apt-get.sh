#!/bin/sh
# apt-get as every script calls it: unattended, and waiting for the dpkg lock
# (held for minutes by another install or by the daily apt job of a freshly
# booted machine) instead of failing on it.
export DEBIAN_FRONTEND=noninteractive
exec apt-get -o DPkg::Lock::Timeout=1200 "$@"
