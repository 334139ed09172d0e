# The cases whose screenshots check_pacing_screenshots.py checks (and the
# text checker therefore leaves to it).
PACING_CASES = ('text/shot-pacing-animates', 'text/shot-window-effect', 'text/shot-one-page-no-flush')
