"""The Debian package and its game (conftest.py tells how to run the tests)."""
