"""Desktop sessions of our own for running the real program as a player
does: display servers, a session bus with its accessibility bus, keys,
pointer, pictures of the screen (sessions/), and a reader of the program's
accessibility tree (a11y.py). The end-to-end tests (tests/e2e, whose
pytest.ini puts tools/ on the import path) and the measuring tools of tools/
import it."""
