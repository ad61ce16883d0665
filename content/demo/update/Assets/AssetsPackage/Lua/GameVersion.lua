-- The resource version the game's scripts belong to (an update ships its own).
return "1.0.1"
