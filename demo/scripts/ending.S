// The story ends here; the window stays open until it is closed.
@END
