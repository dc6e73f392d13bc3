// Root view and phase machine live here.
