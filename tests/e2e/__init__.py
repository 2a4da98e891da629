"""The end-to-end tests of the game (conftest.py tells how to run them)."""
